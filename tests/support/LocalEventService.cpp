/*
 * Runs a scriptable loopback HTTP endpoint on two threads. The front thread accepts a connection,
 * takes its scripted step, reads the raw bytes, and either breaks the connection or forwards the
 * same bytes to an inner cpp-httplib server, whose reply it copies back to the client. Requests
 * are also parsed here by hand, for the record that tests read. Calls from the test change flags,
 * script and counters under _mutex, and _changed wakes whoever waits on them. While the front
 * thread runs, it alone opens and closes the listener; a byte in the wake pipe makes it look at
 * the flags again.
 */
#include "halvorn_test/LocalEventService.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace halvorn_test {

namespace {

// The longest silence tolerated while reading a message, applied to each wait for more bytes and
// not to the message as a whole.
constexpr int kIoTimeoutMs = 5000;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Port 0 lets the system pick one; Serve passes the old port to get the same address back after
// refusing. Returns -1 on failure, with the descriptor closed.
int OpenListener(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int yes = 1;
    // Without this, binding the same port again could fail while earlier connections are still in
    // TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int PortOf(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

bool WaitReadable(int fd, int timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, timeoutMs) > 0;
}

// Reads one HTTP message (headers, then a body of Content-Length bytes).
// `headersOnly` stops once the headers are in. False when the peer went away
// or stalled first.
bool ReadMessage(int fd, std::string& raw, bool headersOnly) {
    raw.clear();
    std::size_t headerEnd = std::string::npos;
    std::size_t wanted = 0;
    char buffer[4096];
    for (;;) {
        if (headerEnd == std::string::npos) {
            headerEnd = raw.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                if (headersOnly) return true;
                std::size_t length = 0;
                std::size_t lineStart = raw.find("\r\n") + 2;
                while (lineStart < headerEnd) {
                    const std::size_t lineEnd = raw.find("\r\n", lineStart);
                    const std::string_view line(raw.data() + lineStart, lineEnd - lineStart);
                    const auto colon = line.find(':');
                    if (colon != std::string_view::npos && EqualsIgnoreCase(line.substr(0, colon), "content-length"))
                        length = std::stoul(std::string(line.substr(colon + 1)));
                    lineStart = lineEnd + 2;
                }
                // The blank line's own four bytes count too: headers ending at 60 with a length of
                // 10 give 74. Without a Content-Length the message ends right after the blank
                // line.
                wanted = headerEnd + 4 + length;
            }
        }
        if (headerEnd != std::string::npos && raw.size() >= wanted) return true;
        if (!WaitReadable(fd, kIoTimeoutMs)) return false;
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        raw.append(buffer, static_cast<std::size_t>(got));
    }
}

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A send may take only part of the bytes, so the loop goes on with the rest. MSG_NOSIGNAL
        // turns a vanished peer into an error return; otherwise SIGPIPE could end the test
        // process.
        const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Expects a raw message that ReadMessage accepted in full: the searches for line ends are not
// checked, and without a blank line the offsets would be meaningless.
LocalEventService::Request ParseRequest(const std::string& raw) {
    LocalEventService::Request request;
    const std::size_t headerEnd = raw.find("\r\n\r\n");
    const std::size_t firstLineEnd = raw.find("\r\n");
    const std::string_view firstLine(raw.data(), firstLineEnd);
    const auto space = firstLine.find(' ');
    request.method = std::string(firstLine.substr(0, space));
    const auto pathEnd = firstLine.find(' ', space + 1);
    // For "POST /events HTTP/1.1" the spaces are at 4 and 12, so the path is the 7 characters from
    // index 5.
    request.path = std::string(firstLine.substr(space + 1, pathEnd - space - 1));
    std::size_t lineStart = firstLineEnd + 2;
    while (lineStart < headerEnd) {
        const std::size_t lineEnd = raw.find("\r\n", lineStart);
        const std::string_view line(raw.data() + lineStart, lineEnd - lineStart);
        const auto colon = line.find(':');
        std::string_view value = colon == std::string_view::npos ? std::string_view{} : line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        request.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
        lineStart = lineEnd + 2;
    }
    request.body = raw.substr(headerEnd + 4);
    const std::string* type = request.Header("Content-Type");
    if (type && type->find("application/x-www-form-urlencoded") != std::string::npos)
        request.form = LocalEventService::ParseForm(request.body);
    return request;
}

}  // namespace

// A name may occur more than once in a form; the first one wins. The pointer refers into this
// Request and lasts no longer than it does.
const std::string* LocalEventService::Request::Field(std::string_view name) const {
    for (const auto& [key, value] : form)
        if (key == name) return &value;
    return nullptr;
}

const std::string* LocalEventService::Request::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return &value;
    return nullptr;
}

// Undoes form encoding in one pass: "a%20b+c%2B" becomes "a b c+". An escape that is cut short or
// not hexadecimal, such as "%4" or "%zz", stays as it is.
std::string LocalEventService::Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits before decoding, so an encoded & or = inside a value cannot break a pair. "a=1&b" gives a
// with 1 and b with an empty value; repeated names are kept in order, and a trailing & adds
// nothing.
LocalEventService::Pairs LocalEventService::ParseForm(std::string_view body) {
    Pairs fields;
    while (!body.empty()) {
        const auto amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        const auto equals = pair.find('=');
        fields.emplace_back(Decode(pair.substr(0, equals)),
                            equals == std::string_view::npos ? std::string() : Decode(pair.substr(equals + 1)));
        if (amp == std::string_view::npos) break;
        body.remove_prefix(amp + 1);
    }
    return fields;
}

LocalEventService::LocalEventService() {
    // The HTTP answers come from cpp-httplib on a port of its own; the front
    // listener in front of it records each request whole and decides, per
    // connection, whether it reaches the server at all.
    _http = std::make_unique<httplib::Server>();
    // The body is drained unread: the front listener has recorded it, and
    // cpp-httplib's own form parsing refuses a form above 8 KB (413), which a
    // batch of records with their hardware blocks easily passes.
    _http->Post(".*",
                [this](const httplib::Request&, httplib::Response& response, const httplib::ContentReader& content) {
                    content([](const char*, std::size_t) { return true; });
                    std::lock_guard lock(_mutex);
                    response.status = _forwardStatus;
                    response.set_content("{}", "application/json");
                });
    _http->Get(".*", [this](const httplib::Request&, httplib::Response& response) {
        std::lock_guard lock(_mutex);
        response.status = _forwardStatus;
        response.set_content("{}", "application/json");
    });
    _httpPort = _http->bind_to_any_port("127.0.0.1");
    if (_httpPort <= 0) throw std::runtime_error("the local event service could not bind its HTTP port");
    _httpThread = std::thread([this] { _http->listen_after_bind(); });
    while (!_http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    if (pipe2(_wake, O_CLOEXEC) != 0) throw std::runtime_error("the local event service could not make its wake pipe");
    _listener = OpenListener(0);
    if (_listener < 0) throw std::runtime_error("the local event service could not bind its port");
    _port = PortOf(_listener);
    _frontThread = std::thread([this] { Serve(); });
}

// Stops the front thread first, since it uses the listener, the pipe and the HTTP server. Setting
// _stopping ends a held or delayed answer through _changed, and the byte ends a poll; only after
// the join can the descriptors be closed and the inner server stopped.
LocalEventService::~LocalEventService() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    const char byte = 0;
    [[maybe_unused]] const auto written = write(_wake[1], &byte, 1);
    _frontThread.join();
    if (_listener >= 0) close(_listener);
    close(_wake[0]);
    close(_wake[1]);
    _http->stop();
    _httpThread.join();
}

std::string LocalEventService::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
}

void LocalEventService::SetDefaultAnswer(Answer answer) {
    std::lock_guard lock(_mutex);
    _default = answer;
}

void LocalEventService::QueueAnswer(Answer answer) {
    std::lock_guard lock(_mutex);
    _script.emplace_back(answer);
}

void LocalEventService::QueueFault(Fault fault) {
    std::lock_guard lock(_mutex);
    _script.emplace_back(fault);
}

void LocalEventService::ClearScript() {
    std::lock_guard lock(_mutex);
    _script.clear();
}

void LocalEventService::SetRefusing(bool refusing) {
    {
        std::lock_guard lock(_mutex);
        _refusing = refusing;
    }
    // The serving thread closes or reopens the listener, so the port changes
    // hands in one place only.
    const char byte = 1;
    [[maybe_unused]] const auto written = write(_wake[1], &byte, 1);
    // Wait until the listener matches, so the caller's next request meets it.
    std::unique_lock lock(_mutex);
    // Gives up silently after five seconds, for instance while an unreleased answer keeps the
    // front thread in Handle. Calling this from an OnRequest callback would wait that long too, as
    // the callback occupies that same thread.
    _changed.wait_for(lock, std::chrono::seconds(5), [&] { return _stopping || (refusing == (_listener < 0)); });
}

void LocalEventService::Release() {
    {
        std::lock_guard lock(_mutex);
        ++_releases;
    }
    _changed.notify_all();
}

void LocalEventService::OnRequest(std::function<void(const Request&)> callback) {
    std::lock_guard lock(_mutex);
    _onRequest = std::move(callback);
}

std::vector<LocalEventService::Request> LocalEventService::Received() const {
    std::lock_guard lock(_mutex);
    return _received;
}

std::size_t LocalEventService::ReceivedCount() const {
    std::lock_guard lock(_mutex);
    return _received.size();
}

std::size_t LocalEventService::ConnectionCount() const {
    std::lock_guard lock(_mutex);
    return _connections;
}

bool LocalEventService::WaitForCount(std::size_t count, double timeoutSeconds) const {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                             [&] { return _received.size() >= count; });
}

// A step is used up by the connection before a byte of it is read, so a client that connects and
// sends nothing still consumes one. An empty script falls back to the default, which is not used
// up.
LocalEventService::Step LocalEventService::NextStep(unsigned& releases) {
    std::lock_guard lock(_mutex);
    ++_connections;
    // Taken with the count, so a Release made once the connection shows is
    // one this connection's hold sees.
    releases = _releases;
    if (_script.empty()) return _default;
    Step step = _script.front();
    _script.pop_front();
    return step;
}

// The callback is copied out and called without the lock, so it may itself call methods that take
// _mutex, such as ReceivedCount, without a deadlock.
void LocalEventService::Record(Request request) {
    std::function<void(const Request&)> callback;
    {
        std::lock_guard lock(_mutex);
        _received.push_back(request);
        callback = _onRequest;
    }
    _changed.notify_all();
    if (callback) callback(request);
}

bool LocalEventService::Forward(const std::string& raw, int status, std::string& response) {
    {
        // The status reaches the HTTP handler through this member, which works because connections
        // are handled one at a time. The lock must be given up before sending, as the handler
        // takes it to read the status.
        std::lock_guard lock(_mutex);
        _forwardStatus = status;
    }
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(_httpPort));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && SendAll(fd, raw) &&
                    ReadMessage(fd, response, false);
    close(fd);
    return ok;
}

void LocalEventService::Handle(int client) {
    unsigned releases = 0;
    const Step step = NextStep(releases);
    std::string raw;
    if (const Fault* fault = std::get_if<Fault>(&step); fault && *fault == Fault::Reset) {
        ReadMessage(client, raw, true);
        // A zero linger turns the close into a reset.
        const linger abort{1, 0};
        setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        close(client);
        return;
    }
    if (!ReadMessage(client, raw, false)) {
        close(client);
        return;
    }
    Request request = ParseRequest(raw);
    // Reset has already returned, so the only fault left is AnswerLost. The request keeps answered
    // at false, which is what MayBeUnseen looks at.
    if (std::holds_alternative<Fault>(step)) {  // the answer is lost
        Record(std::move(request));
        shutdown(client, SHUT_RDWR);
        close(client);
        return;
    }
    const Answer answer = std::get<Answer>(step);
    if (answer.holdUntilReleased) {
        std::unique_lock lock(_mutex);
        // Compares with the count that NextStep took: a connection that saw 3 goes on when Release
        // makes it 4, and a Release from before the connection does not count.
        _changed.wait(lock, [&] { return _stopping || _releases != releases; });
    } else if (answer.delaySeconds > 0) {
        std::unique_lock lock(_mutex);
        _changed.wait_for(lock, std::chrono::duration<double>(answer.delaySeconds), [&] { return _stopping; });
    }
    request.late = answer.holdUntilReleased || answer.delaySeconds > 0;
    std::string response;
    request.answered = Forward(raw, answer.status, response);
    // Recorded before the answer leaves, so a client that has seen its
    // answer finds its request among the received ones.
    Record(std::move(request));
    SendAll(client, response);
    shutdown(client, SHUT_WR);
    close(client);
}

// Each pass brings the listener in line with _refusing, notifies a waiting SetRefusing, then polls
// for a wake byte or a connection. Handle runs on this thread, so later connections stay in the
// listen backlog until it returns.
void LocalEventService::Serve() {
    for (;;) {
        bool refusing = false;
        {
            std::lock_guard lock(_mutex);
            if (_stopping) return;
            refusing = _refusing;
        }
        if (refusing && _listener >= 0) {
            close(_listener);
            std::lock_guard lock(_mutex);
            _listener = -1;
        } else if (!refusing && _listener < 0) {
            // Uses the first port again, so URLs handed out earlier still apply. A failure leaves
            // -1 in _listener, and the next pass tries again.
            const int fd = OpenListener(_port);
            std::lock_guard lock(_mutex);
            _listener = fd;
        }
        _changed.notify_all();

        pollfd entries[2] = {{_wake[0], POLLIN, 0}, {_listener, POLLIN, 0}};
        const int count = _listener >= 0 ? 2 : 1;
        if (poll(entries, count, 200) <= 0) continue;
        if (entries[0].revents & POLLIN) {
            char drained[16];
            [[maybe_unused]] const auto got = read(_wake[0], drained, sizeof drained);
            // Back to the top before any accept, so a change of _refusing or _stopping takes
            // effect ahead of a connection that is already waiting.
            continue;
        }
        if (count == 2 && (entries[1].revents & POLLIN)) {
            const int client = accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) Handle(client);
        }
    }
}

}  // namespace halvorn_test
