// A local stand-in for the event service (or any form-posting service): an
// HTTP server on 127.0.0.1 at a port the system picks, which records every
// request it receives (method, path, headers and form fields in the order they
// came) and answers as the test scripts it: a status, a delay, or no answer
// until released. Below HTTP it can refuse connections, reset a connection
// before answering, or read a request and close without an answer (the answer
// lost), so a client's network-failure paths can be driven too.
//
// Connections are served one at a time, in the order they arrive; each
// scripted step serves one connection, after which the default answer holds.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace httplib {
class Server;
}

namespace halvorn_test {

class LocalEventService {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    struct Answer {
        int status = 200;
        double delaySeconds = 0;
        bool holdUntilReleased = false;
    };
    enum class Fault {
        Reset,       // the connection is reset once the request's headers came, before any answer
        AnswerLost,  // the whole request is read (and recorded), then the connection closes unanswered
    };
    struct Request {
        std::string method;
        std::string path;
        Pairs headers;  // in the order sent
        Pairs form;     // decoded form fields in the order sent (form bodies only)
        std::string body;
        // Whether the service had an answer for it; false for a request whose answer was lost.
        bool answered = false;
        // Answered after a scripted delay or hold, which the client may have stopped waiting for.
        bool late = false;
        // A request whose success the client may not have seen.
        bool MayBeUnseen() const { return !answered || late; }
        const std::string* Field(std::string_view name) const;
        const std::string* Header(std::string_view name) const;  // any case
    };

    LocalEventService();
    ~LocalEventService();
    LocalEventService(const LocalEventService&) = delete;
    LocalEventService& operator=(const LocalEventService&) = delete;

    int Port() const { return _port; }
    std::string Url(std::string_view path = "/events") const;

    void SetDefaultAnswer(Answer answer);
    void QueueAnswer(Answer answer);
    void QueueFault(Fault fault);
    // Forgets the scripted steps not yet used.
    void ClearScript();
    // While refusing, nothing listens on the port: a connection is refused.
    void SetRefusing(bool refusing);
    // Lets the answers held so far go; a later hold waits for the next Release.
    void Release();

    // Called on the service's thread for every recorded request.
    void OnRequest(std::function<void(const Request&)> callback);

    std::vector<Request> Received() const;
    std::size_t ReceivedCount() const;
    // Waits (real time) until at least `count` requests were recorded.
    bool WaitForCount(std::size_t count, double timeoutSeconds) const;
    // Connections the service took (refused ones are not among them).
    std::size_t ConnectionCount() const;

    static Pairs ParseForm(std::string_view body);
    static std::string Decode(std::string_view text);

private:
    using Step = std::variant<Answer, Fault>;
    void Listen();
    void Serve();
    void Handle(int client);
    Step NextStep(unsigned& releases);
    void Record(Request request);
    bool Forward(const std::string& raw, int status, std::string& response);

    std::unique_ptr<httplib::Server> _http;
    std::thread _httpThread;
    int _httpPort = 0;

    int _port = 0;
    int _listener = -1;
    int _wake[2] = {-1, -1};
    std::thread _frontThread;

    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    bool _stopping = false;
    bool _refusing = false;
    unsigned _releases = 0;
    int _forwardStatus = 200;
    Answer _default;
    std::deque<Step> _script;
    std::vector<Request> _received;
    std::size_t _connections = 0;
    std::function<void(const Request&)> _onRequest;
};

}  // namespace halvorn_test
