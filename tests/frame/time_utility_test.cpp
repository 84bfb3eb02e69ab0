/*
 * Checks how TimeUtility formats durations and parses HTTP dates by direct calls, and how it
 * fetches the server's time by real requests over loopback. Each request test first sets the URL,
 * to its own small server or to a closed port, then starts the task and runs frames until it is
 * done. A good answer yields seconds since 1970; an error status or a failed connection logs and
 * yields 0, while an unreadable date faults the task.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "engine/loop/Application.h"
#include "frame/time/TimeUtility.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

struct FormatCase {
    double seconds;
    const char* text;
};

// Hours appear only when they are not zero, and whole days are dropped: 86461 s is one day plus 61
// s, so it shows as 01:01. Negative durations show as zero.
TEST(TimeUtility, FormatsDurationsForTheLivesDisplays) {
    const FormatCase cases[] = {
        {75, "01:15"}, {3725, "01:02:05"}, {86461, "01:01"},
        {-5, "00:00"}, {59.9996, "01:00"},  // rounds to the millisecond first, then truncates to whole seconds
        {0, "00:00"},  {3600, "01:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeUtility::FormatTimeInSecondsString(c.seconds), c.text) << c.seconds;
}

// Two digits is a minimum width, so 123 keeps all three.
TEST(TimeUtility, PadsToTwoDigits) {
    EXPECT_EQ(TimeUtility::PaddedTimeString(7), "07");
    EXPECT_EQ(TimeUtility::PaddedTimeString(123), "123");
    EXPECT_EQ(TimeUtility::PaddedTimeString(0), "00");
}

// The refused dates cover a one-digit day, a weekday that does not match the date, a zone other
// than GMT, a day February lacks and hour 24.
TEST(TimeUtility, ParsesTheDateHeaderExactly) {
    EXPECT_EQ(TimeUtility::ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777);
    for (const char* bad :
         {"Sun, 6 Nov 1994 08:49:37 GMT", "Mon, 06 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 UTC",
          "Sun, 31 Feb 1994 08:49:37 GMT", "Sun, 06 Nov 1994 24:49:37 GMT", "", "garbage"})
        EXPECT_FALSE(TimeUtility::ParseHttpDate(bad).has_value()) << bad;
}

// A web server on loopback that answers the home page with a chosen "date" header and status.
class DateServer {
public:
    explicit DateServer(std::string date, int status = 200) {
        // The handler runs on the server's thread after the constructor has returned, so it
        // captures its own copies.
        _server.Get("/", [date, status](const httplib::Request&, httplib::Response& response) {
            if (!date.empty()) response.set_header("date", date);
            response.status = status;
            response.set_content("home", "text/plain");
        });
        // Binding before the thread starts means the port is already known when Url() is called.
        _port = _server.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until stop(), hence the separate thread.
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The thread must be joined before the members go: destroying a joinable std::thread ends the
    // program.
    ~DateServer() {
        _server.stop();
        _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

// Runs frames until the task ends; web requests finish on a pool thread, so
// the loop yields between frames instead of spinning.
template <class T>
void RunUntilDone(const engine::Task<T>& task) {
    // Real time bounds the wait, so a stuck request fails the assertion below instead of hanging
    // the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
        halvorn_test::RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(task.IsDone());
}

TEST(TimeUtility, ReadsServerTimeFromTheDateHeader) {
    DateServer server("Sun, 06 Nov 1994 08:49:37 GMT");
    TimeUtility::SetServerTimeUrl(server.Url());
    auto task = TimeUtility::GetServerTimeInSeconds();
    RunUntilDone(task);
    EXPECT_EQ(task.Result(), 784111777.0);
}

TEST(TimeUtility, MalformedDateHeaderFailsTheTask) {
    DateServer server("yesterday");
    TimeUtility::SetServerTimeUrl(server.Url());
    auto task = TimeUtility::GetServerTimeInSeconds();
    RunUntilDone(task);
    EXPECT_TRUE(task.IsFaulted());
}

// An error page is not read, however good its "date" header.
TEST(TimeUtility, AnErrorStatusLogsAndGivesZero) {
    DateServer server("Sun, 06 Nov 1994 08:49:37 GMT", 503);
    TimeUtility::SetServerTimeUrl(server.Url());
    halvorn_test::ExpectError("Time request error: HTTP/1.1 503");
    auto task = TimeUtility::GetServerTimeInSeconds();
    RunUntilDone(task);
    EXPECT_EQ(task.Result(), 0.0);
}

TEST(TimeUtility, NetworkErrorLogsAndGivesZero) {
    // A port nobody listens on: take a free one from the kernel, then close it.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 from the zeroed address, which makes the kernel choose one; getsockname
    // then reads it back.
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    // The port is stored in network byte order.
    const int port = ntohs(address.sin_port);
    TimeUtility::SetServerTimeUrl("http://127.0.0.1:" + std::to_string(port) + "/");
    halvorn_test::ExpectError("Time request error: ");
    auto task = TimeUtility::GetServerTimeInSeconds();
    RunUntilDone(task);
    EXPECT_EQ(task.Result(), 0.0);
}

}  // namespace
