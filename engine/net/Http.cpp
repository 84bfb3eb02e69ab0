/*
 * Runs HTTP requests on pool threads and hands their results to the main thread. Get and PostForm
 * go through Start, which queues Perform on the pool; Perform splits the URL, sends with a client
 * of its own and turns every outcome into an HttpResponse. Complete then stores the answer and
 * posts Finish to the main thread, where the request becomes done and its callbacks run.
 * PostBlocking calls Perform directly on the caller's thread. One mutex per request guards the two
 * stages, answered and then done.
 */
#include "engine/net/Http.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>

#include "engine/log/Log.h"
#include "engine/threads/ThreadPool.h"
#include "engine/threads/Threads.h"

namespace engine {

namespace {

// A server that accepts and never answers must not hold a request for good.
std::atomic<double> g_timeoutSeconds{30.0};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

struct SplitUrl {
    std::string origin;  // scheme://host:port
    std::string path;
};

bool Split(const std::string& url, SplitUrl& out, std::string& error) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) {
        error = "URL has no scheme: " + url;
        return false;
    }
    const std::string schemeName = url.substr(0, scheme);
    if (schemeName != "http" && schemeName != "https") {
        error = "Unsupported URL scheme '" + schemeName + "'";
        return false;
    }
    // The search starts after "://", or its own slashes would be taken for the start of the path.
    const auto pathStart = url.find('/', scheme + 3);
    out.origin = url.substr(0, pathStart);
    out.path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    return true;
}

// An error status such as 404 still counts as an answer: networkError stays false, the body and
// headers are kept, and `error` gets the status text. Only a result without a response sets
// networkError.
HttpResponse ToResponse(const httplib::Result& result) {
    HttpResponse response;
    if (!result) {
        response.networkError = true;
        response.error = httplib::to_string(result.error());
        return response;
    }
    response.status = result->status;
    response.body = result->body;
    for (const auto& [name, value] : result->headers) response.headers.emplace_back(name, value);
    if (response.status < 200 || response.status >= 300) response.error = "HTTP/1.1 " + std::to_string(result->status);
    return response;
}

using Send = std::function<httplib::Result(httplib::Client&, const std::string&)>;

// Reports a bad URL or a standard exception as a network error instead of throwing, so a pool task
// still reaches Complete and the request does not stay pending.
HttpResponse Perform(const std::string& url, const Send& send) {
    HttpResponse response;
    SplitUrl parts;
    if (!Split(url, parts, response.error)) {
        response.networkError = true;
        return response;
    }
    try {
        httplib::Client client(parts.origin);
        const double timeout = g_timeoutSeconds.load();
        // The client takes whole seconds and microseconds apart: 2.5 becomes 2 and 500000. The
        // value is read for each request, so a changed timeout applies to those that start later.
        const auto seconds = static_cast<time_t>(timeout);
        const auto micros = static_cast<time_t>((timeout - static_cast<double>(seconds)) * 1e6);
        client.set_connection_timeout(seconds, micros);
        client.set_read_timeout(seconds, micros);
        client.enable_server_certificate_verification(true);
        response = ToResponse(send(client, parts.path));
    } catch (const std::exception& e) {
        response = {};
        response.networkError = true;
        response.error = e.what();
    }
    return response;
}

std::shared_ptr<HttpRequest> Start(std::string url, Send send) {
    auto request = std::make_shared<HttpRequest>();
    // The task holds its own reference, so the request lives until it is answered even if the
    // caller drops it. Shared ownership is also what lets Complete use shared_from_this.
    ThreadPool::Shared().Run([request, url = std::move(url), send = std::move(send)](std::stop_token) {
        request->Complete(Perform(url, send));
    });
    return request;
}

}  // namespace

// The field "q" with the value "a b/c" becomes "q=a+b%2Fc". Bytes are handled one at a time, so a
// multi-byte UTF-8 character turns into several % groups.
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string body;
    const auto append = [&body](std::string_view text) {
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                c == '-' || c == '.' || c == '_' || c == '*') {
                body += c;
            } else if (c == ' ') {
                body += '+';
            } else {
                body += '%';
                // The high four bits come first, then the low four: '/' is 0x2F and gives "2F".
                body += hex[byte >> 4];
                body += hex[byte & 15u];
            }
        }
    };
    for (const auto& [name, value] : fields) {
        // Each field adds at least its '=', so an empty body means this is the first field, even
        // when names are empty.
        if (!body.empty()) body += '&';
        append(name);
        body += '=';
        append(value);
    }
    return body;
}

// The pointer leads into this response's own header list and is valid only while that list is
// unchanged. Returns null when no name matches.
const std::string* HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return &value;
    return nullptr;
}

bool HttpRequest::IsDone() const {
    std::lock_guard lock(_mutex);
    return _done;
}

const HttpResponse& HttpRequest::Response() const {
    std::lock_guard lock(_mutex);
    return _response;
}

// Checking _done and storing the callback happen under one lock, so Finish cannot take the list in
// between and leave this callback behind. The immediate call comes after the lock is released,
// since a callback that asks IsDone would otherwise deadlock on the non-recursive mutex.
void HttpRequest::OnComplete(std::function<void(const HttpResponse&)> callback) {
    {
        std::lock_guard lock(_mutex);
        if (!_done) {
            _callbacks.push_back(std::move(callback));
            return;
        }
    }
    callback(_response);
}

void HttpRequest::Complete(HttpResponse response) {
    {
        std::lock_guard lock(_mutex);
        _response = std::move(response);
        // Only the answered stage is reached here; IsDone stays false until Finish runs.
        _answered = true;
    }
    _answeredChanged.notify_all();
    // The flag and the callbacks move to the main thread together, so a
    // caller polling IsDone() on the main thread sees the same moment the
    // callbacks do.
    MainThreadDispatcher::Post([self = shared_from_this()] { self->Finish(); });
}

// Reached from the posted task and from WaitForAnswer; whichever comes first completes the request
// and the other returns early. Swapping the list out under the lock makes each callback run once
// and lets callbacks use the request freely.
void HttpRequest::Finish() {
    std::vector<std::function<void(const HttpResponse&)>> callbacks;
    {
        std::lock_guard lock(_mutex);
        // Already finished by WaitForAnswer.
        if (_done || !_answered) return;
        _done = true;
        callbacks.swap(_callbacks);
    }
    for (auto& callback : callbacks) callback(_response);
}

bool HttpRequest::WaitForAnswer(double seconds) {
    {
        std::unique_lock lock(_mutex);
        // The predicate covers an answer that arrived before the wait began as well as spurious
        // wake-ups.
        if (!_answeredChanged.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return _answered; }))
            return false;
    }
    // Called after the lock's scope has ended, because Finish takes the same mutex. If the request
    // was already done this does nothing and the result is still true.
    Finish();
    return true;
}

std::shared_ptr<HttpRequest> Http::Get(std::string url) {
    return Start(std::move(url), [](httplib::Client& client, const std::string& path) { return client.Get(path); });
}

// The body is encoded on the calling thread, before the task is queued, so the task owns finished
// text and no longer needs the fields.
std::shared_ptr<HttpRequest> Http::PostForm(std::string url, std::vector<std::pair<std::string, std::string>> fields) {
    // The fields go out in the caller's order: httplib's own parameter map
    // would sort them by name.
    return Start(std::move(url), [body = FormEncode(fields)](httplib::Client& client, const std::string& path) {
        return client.Post(path, body, "application/x-www-form-urlencoded");
    });
}

HttpResponse Http::PostBlocking(const std::string& url, const std::string& body, const std::string& contentType,
                                const std::vector<std::pair<std::string, std::string>>& headers) {
    // Capturing by reference works because Perform calls this before it returns; the functions
    // given to Start run later and must own their data.
    return Perform(url, [&](httplib::Client& client, const std::string& path) {
        httplib::Headers sent;
        for (const auto& [name, value] : headers) sent.emplace(name, value);
        return client.Post(path, sent, body, contentType);
    });
}

double Http::TimeoutSeconds() { return g_timeoutSeconds.load(); }
void Http::SetTimeoutSeconds(double seconds) { g_timeoutSeconds.store(seconds); }

}  // namespace engine
