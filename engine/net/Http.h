// HTTP(S) GET and form POST on cpp-httplib, with certificate checks on. A
// request runs on a pool thread and completes on the main thread (its
// callback runs from the main-thread dispatcher), so game code never blocks
// and never sees a request finish mid-frame. A network failure (no answer at
// all) is told apart from an HTTP error status.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpResponse {
    bool networkError = false;  // no HTTP answer: refused, unreachable, timed out, TLS failure
    int status = 0;             // HTTP status when an answer came
    std::string body;
    std::string error;  // readable reason for a network error or an error status
    // Header names as sent; look them up with Header(), which ignores case.
    std::vector<std::pair<std::string, std::string>> headers;

    bool IsSuccess() const { return !networkError && status >= 200 && status < 300; }
    // The first header of that name (case-insensitive), or "" when absent.
    const std::string* Header(std::string_view name) const;
};

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    bool IsDone() const;
    // Valid once IsDone().
    const HttpResponse& Response() const;
    // Runs on the main thread when the request completes; at once when it already has.
    void OnComplete(std::function<void(const HttpResponse&)> callback);
    // Main thread only, for an application that is about to end and will run
    // no frame that could complete the request: blocks until the answer is in
    // or `seconds` of real time have passed. With the answer in, the request
    // completes here (IsDone, callbacks run); returns whether it did.
    bool WaitForAnswer(double seconds);

    // Used by Http, on the thread that ran the request.
    void Complete(HttpResponse response);

private:
    void Finish();

    mutable std::mutex _mutex;
    std::condition_variable _answeredChanged;
    bool _answered = false;  // the answer is in _response, not yet handed to the main thread
    bool _done = false;
    HttpResponse _response;
    std::vector<std::function<void(const HttpResponse&)>> _callbacks;
};

// application/x-www-form-urlencoded text of the fields in their order (UTF-8
// bytes percent-encoded, spaces as '+').
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

class Http {
public:
    // `url` is "http://host[:port]/path" or "https://...". Requests are shared
    // between the caller and the pool thread that runs them. Form fields are
    // sent in the order given; no header is added beyond the client's own.
    static std::shared_ptr<HttpRequest> Get(std::string url);
    static std::shared_ptr<HttpRequest> PostForm(std::string url,
                                                 std::vector<std::pair<std::string, std::string>> fields);
    // Blocks the calling thread until the answer: for a worker thread of its
    // own (the crash-report sender), never the main thread.
    static HttpResponse PostBlocking(const std::string& url, const std::string& body, const std::string& contentType,
                                     const std::vector<std::pair<std::string, std::string>>& headers);
    static double TimeoutSeconds();
    static void SetTimeoutSeconds(double seconds);
};

}  // namespace engine
