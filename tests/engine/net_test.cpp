/*
 * Checks URL parsing, loopback detection, reachability and form posts over HTTP. The first three
 * are plain calls on values, while the posts go to a local service that the fixture owns and that
 * a test can script to refuse, fail, stall or answer with a given status. A request finishes only
 * while frames run, so the tests pump the application loop until it is done and then look at the
 * response and at what the service received. Time-out and forced reachability are static settings,
 * so they are put back after use.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/loop/Application.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/net/Url.h"
#include "halvorn_test/LocalEventService.h"

namespace {

using halvorn_test::LocalEventService;

TEST(Url, ParsesWhatTheClientChecks) {
    struct Case {
        const char* text;
        bool valid;
        const char* scheme;
        const char* host;
        int port;
        const char* path;
    };
    // The valid rows fix the normal form: scheme and host in lower case, port 443 or 80 when none
    // is given, brackets taken off an IPv6 host, and "/" put before a query that has no path. The
    // rejected rows cover a foreign or missing scheme, an empty host, user info, and a port that
    // is 0, above 65535 or not all digits.
    const Case cases[] = {
        {"https://events.example.com/events", true, "https", "events.example.com", 443, "/events"},
        {"http://127.0.0.1:8080/events", true, "http", "127.0.0.1", 8080, "/events"},
        {"HTTP://LocalHost", true, "http", "localhost", 80, "/"},
        {"http://[::1]:9/x", true, "http", "::1", 9, "/x"},
        {"https://host?q=1", true, "https", "host", 443, "/?q=1"},
        {"ftp://host/", false, "", "", 0, ""},
        {"host/events", false, "", "", 0, ""},
        {"https:///events", false, "", "", 0, ""},
        {"https://user@host/events", false, "", "", 0, ""},
        {"http://host:0/", false, "", "", 0, ""},
        {"http://host:99999/", false, "", "", 0, ""},
        {"http://host:8x/", false, "", "", 0, ""},
    };
    for (const Case& c : cases) {
        const auto url = engine::Url::Parse(c.text);
        ASSERT_EQ(url.has_value(), c.valid) << c.text;
        // Rejected texts have no fields to compare, and reading an empty optional would be
        // undefined.
        if (!url) continue;
        EXPECT_EQ(url->scheme, c.scheme) << c.text;
        EXPECT_EQ(url->host, c.host) << c.text;
        EXPECT_EQ(url->port, c.port) << c.text;
        EXPECT_EQ(url->path, c.path) << c.text;
    }
}

TEST(Url, LoopbackHosts) {
    for (const char* host : {"localhost", "127.0.0.1", "127.8.9.10", "::1", "LOCALHOST"})
        EXPECT_TRUE(engine::IsLoopbackHost(host)) << host;
    // The name has to match as a whole: "localhost.example.com" merely starts with the loopback
    // name.
    for (const char* host : {"128.0.0.1", "example.com", "localhost.example.com", "10.0.0.1", ""})
        EXPECT_FALSE(engine::IsLoopbackHost(host)) << host;
}

TEST(Reachability, LoopbackIsAlwaysReachableUnlessForcedOff) {
    EXPECT_TRUE(engine::Reachability::IsReachable("127.0.0.1"));
    // Compared with the machine's own route instead of a fixed answer, so the test holds both
    // online and offline.
    EXPECT_EQ(engine::Reachability::IsReachable("example.com"), engine::Reachability::HasDefaultRoute());
    engine::Reachability::ForceUnreachable(true);
    EXPECT_FALSE(engine::Reachability::IsReachable("127.0.0.1"));
    // An empty optional lifts the override; left in place, it would make hosts unreachable for
    // later tests too.
    engine::Reachability::ForceUnreachable(std::nullopt);
    EXPECT_TRUE(engine::Reachability::IsReachable("localhost"));
}

class HttpFormTest : public testing::Test {
protected:
    void TearDown() override { engine::Http::SetTimeoutSeconds(30); }

    // Runs frames (the completion comes through the main-thread dispatcher)
    // until the request is done, on real time since the work is real.
    static engine::HttpResponse Finish(const std::shared_ptr<engine::HttpRequest>& request) {
        // The deadline turns a request that never completes into a failed expectation instead of a
        // hang. It is shorter than the usual 30 second time-out.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
            engine::Application::Get().RunFrame();
            // Gives the network work time to proceed instead of spinning through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(request->IsDone());
        return request->Response();
    }
    LocalEventService service;
};

TEST_F(HttpFormTest, FieldsGoOutInTheirOrderAndUtf8RoundTrips) {
    // The keys are not in alphabetical order, so a sorting container on the way would show. The
    // values hold form separators, a percent sign, non-ASCII text and an empty string, which must
    // survive encoding and decoding.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"zeta", "last name first"}, {"alpha", "a&b=c+d%e"}, {"middle", "Grüße, 日本 ✓"}, {"empty", ""}};
    const auto response = Finish(engine::Http::PostForm(service.Url("/events"), fields));
    EXPECT_TRUE(response.IsSuccess()) << response.error;

    const auto received = service.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/events");
    EXPECT_EQ(received[0].form, fields);
    // The header comes back as a pointer, so it is checked for null before it is read.
    ASSERT_NE(received[0].Header("Content-Type"), nullptr);
    EXPECT_EQ(*received[0].Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(HttpFormTest, EveryFaultBelowHttpIsANetworkErrorAndAStatusIsNot) {
    // A network error goes with status 0; as soon as an HTTP status arrives, even 500, it is not a
    // network error.
    struct Case {
        const char* name;
        std::function<void()> script;
        bool networkError;
        int status;
    };
    const Case cases[] = {
        {"refused", [&] { service.SetRefusing(true); }, true, 0},
        {"reset", [&] { service.QueueFault(LocalEventService::Fault::Reset); }, true, 0},
        {"answer lost", [&] { service.QueueFault(LocalEventService::Fault::AnswerLost); }, true, 0},
        {"time-out",
         [&] {
             service.QueueAnswer({200, 0, true});
         },
         true, 0},
        {"error status",
         [&] {
             service.QueueAnswer({500, 0, false});
         },
         false, 500},
        {"slow but in time",
         [&] {
             service.QueueAnswer({201, 0.05, false});
         },
         false, 201},
    };
    for (const Case& c : cases) {
        // Short only where no answer comes until the release: an answer in
        // time can still take a while on a loaded machine.
        engine::Http::SetTimeoutSeconds(std::string(c.name) == "time-out" ? 0.3 : 30);
        // The fault or answer has to be in place before the post is sent.
        c.script();
        const auto response = Finish(engine::Http::PostForm(service.Url(), {{"k", "v"}}));
        EXPECT_EQ(response.networkError, c.networkError) << c.name << ": " << response.error;
        EXPECT_EQ(response.status, c.status) << c.name;
        // Undoes the refusal and lets go of a held answer, so that one case does not spill into
        // the next.
        service.SetRefusing(false);
        service.Release();
    }
}

}  // namespace
