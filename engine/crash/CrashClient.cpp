/*
 * Turns log errors, explicit notifications, stalls, uncaught exceptions and the remains of fatal
 * signals into JSON report files. On the usual path MakePending takes a snapshot of counts,
 * context and breadcrumbs under the state's mutex, Enqueue hands it to the worker, and Write
 * resolves the frames and writes the file without the lock. WriteNow does all of this on the
 * calling thread for fatal reports. Header, context, breadcrumbs and counts are also copied to
 * FatalPath as they change, and a partial crash file left by an earlier run is completed by the
 * next Start. Stop closes the sources first, then the worker, then the sender.
 */
#include "engine/crash/CrashClient.h"

#include <fmt/format.h>
#include <pthread.h>
#include <sys/utsname.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <unordered_map>

#include "engine/crash/detail/FatalPath.h"
#include "engine/crash/detail/RecordedFrames.h"
#include "engine/crash/detail/ReportFiles.h"
#include "engine/crash/detail/ReportSender.h"
#include "engine/crash/detail/Watchdog.h"
#include "engine/device/Device.h"
#include "engine/io/Files.h"
#include "engine/log/Errors.h"
#include "engine/log/Log.h"
#include "engine/threads/Threads.h"

namespace engine::crash {

std::string_view ToString(BreadcrumbType type) {
    switch (type) {
        case BreadcrumbType::Manual:
            return "manual";
        case BreadcrumbType::Navigation:
            return "navigation";
        case BreadcrumbType::Process:
            return "process";
        case BreadcrumbType::Log:
            return "log";
        case BreadcrumbType::User:
            return "user";
        case BreadcrumbType::State:
            return "state";
        case BreadcrumbType::Error:
            return "error";
        case BreadcrumbType::Request:
            return "request";
    }
    // Reached for a value outside the enumerators.
    return "manual";
}

std::string_view ToString(ReportKind kind) {
    switch (kind) {
        case ReportKind::Handled:
            return "handled";
        case ReportKind::Log:
            return "log";
        case ReportKind::Caught:
            return "caught";
        case ReportKind::Uncaught:
            return "uncaught";
        case ReportKind::FatalSignal:
            return "fatalSignal";
        case ReportKind::NotResponding:
            return "notResponding";
        case ReportKind::OutOfMemory:
            return "outOfMemory";
    }
    return "handled";
}

// Decides which session counter MakePending raises and the file's "unhandled" field. A caught
// exception that was logged counts as unhandled; a plain log message does not.
bool IsUnhandled(ReportKind kind) { return kind != ReportKind::Handled && kind != ReportKind::Log; }

void Configuration::ApplyRunTimeSettings() {
    // A variable that is set but empty also replaces a configured address, and then no sender is
    // made.
    if (const char* address = std::getenv("HALVORN_CRASH_REPORT_URL")) reportAddress = address;
    if (const char* limit = std::getenv("HALVORN_CRASH_NOT_RESPONDING_MS")) {
        char* end = nullptr;
        const long ms = std::strtol(limit, &end, 10);
        // The whole text must be a positive number: "3000" gives three seconds, while "3000ms",
        // "0" or an empty text leave the threshold as it was.
        if (end != limit && *end == '\0' && ms > 0) notRespondingThreshold = std::chrono::milliseconds(ms);
    }
}

namespace {

using SharedBreadcrumb = std::shared_ptr<const Breadcrumb>;

// One report on its way to a file. Made on the caller's thread with raw
// frames and shared breadcrumbs only; the worker does the rest.
struct PendingReport {
    ReportKind kind = ReportKind::Handled;
    std::string errorClass;
    std::string message;
    StackTrace stack;
    // Frames of the terminate machinery lead an uncaught exception's stack.
    bool dropTerminateFrames = false;
    // Oldest first. The breadcrumbs are immutable and shared, so the ring may drop its own
    // references while the worker still reads them.
    std::vector<SharedBreadcrumb> breadcrumbs;
    std::string context;
    int handled = 0;  // the session's counts with this report
    int unhandled = 0;
    std::chrono::system_clock::time_point time;
    // A fatal signal's leftovers, completed instead of the fields above.
    std::optional<detail::PartialCrash> partial;
};

struct ClientState {
    // Guards the recording side. It is released while a report is resolved and written, so that
    // logging threads do not wait for the disk.
    std::mutex mutex;
    bool started = false;
    Configuration config;
    std::filesystem::path folder;
    Json header;  // releaseStage, user, app, device and the session's id and start
    // The same two for the worker, which reads them without the lock.
    std::shared_ptr<const Configuration> sharedConfig;
    std::shared_ptr<const Json> sharedHeader;
    // Sized once in Start to maximumBreadcrumbs; a null entry is a place not used yet.
    std::vector<SharedBreadcrumb> ring;
    // The place to write next, which is also the oldest breadcrumb once the ring is full.
    std::size_t ringNext = 0;
    std::string context;
    SessionInfo session;
    // Log messages reported within the period, and the same in the order they
    // were reported, so that expired ones leave without a walk over all.
    std::unordered_map<std::string, std::chrono::steady_clock::time_point> recentLogs;
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::string>> recentOrder;
    LogSinkId sink = 0;
    // Number of the last report, used in its file name. Start does not reset it, so numbering
    // continues after a restart within the process.
    long sequence = 0;

    std::deque<PendingReport> queue;
    // Reports taken from the queue but not finished. An empty queue alone does not mean that
    // everything is on disk, so waiters check both.
    int writing = 0;
    bool stopping = false;
    std::condition_variable wake;
    // Signalled after each report the worker finishes; Flush and WriteNow wait on it.
    std::condition_variable idle;
    std::thread worker;
    std::unique_ptr<detail::ReportSender> sender;
    std::unique_ptr<detail::Watchdog> watchdog;
    pthread_t mainThread{};
};

// NOTE: never destroyed: the fatal paths use it while the process is ending.
ClientState& S() {
    static ClientState* state = new ClientState;
    return *state;
}

std::string NewSessionId() {
    std::random_device device;
    // One draw supplies 32 bits, so two are combined into the 64-bit seed. The id is two
    // zero-padded 64-bit numbers, 32 hex digits in all.
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    return fmt::format("{:016x}{:016x}", random(), random());
}

Json DeviceFacts() {
    Json device{{"model", Device::Model()},
                {"operatingSystem", Device::OperatingSystem()},
                {"language", Device::SystemLanguage()}};
    struct utsname names {};
    // If uname fails, the field is left out and the rest of the header still stands.
    if (::uname(&names) == 0) device["cpuAbi"] = names.machine;
    return device;
}

// Built once per Start, so it holds only what stays fixed for the session. The event counts change
// with each report and are added to "session" in Write.
Json MakeHeader(const Configuration& config, const SessionInfo& session) {
    return Json{{"releaseStage", config.releaseStage},
                {"user", Json{{"id", config.userId}}},
                {"app", Json{{"id", Device::ApplicationIdentifier()},
                             {"version", config.appVersion.empty() ? Device::ApplicationVersion() : config.appVersion},
                             {"releaseStage", config.releaseStage},
                             {"scriptingBackend", config.scriptingBackend},
                             {"runtime", config.runtime},
                             {"apiCompatibility", config.apiCompatibility}}},
                {"device", DeviceFacts()},
                {"session", Json{{"id", session.id}, {"startedAt", detail::Iso8601(session.startedAt)}}}};
}

// Gives FatalPath finished JSON: an unquoted null for no context, otherwise an escaped string.
// Write relies on that difference when it reads a partial crash back.
std::string ContextText(const std::string& context) {
    if (context.empty()) return "null";
    std::string out;
    detail::AppendJsonString(out, context);
    return out;
}

// Removes everything up to and including the outermost matching frame, even unmatched frames in
// between. With [engine::crash::A, std::terminate, __cxa_throw, Load, main] the last match is
// index 2, which leaves [Load, main]. It compares names, so the frames must be resolved first.
void DropTerminateFrames(std::vector<StackFrame>& frames) {
    std::size_t last = 0;
    bool found = false;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto& method = frames[i].method;
        if (method.starts_with("__cxa_throw") || method.starts_with("__cxa_rethrow") ||
            method.starts_with("std::rethrow_exception") || method.starts_with("std::terminate") ||
            method.starts_with("__cxa_call_terminate") || method.starts_with("__cxxabiv1::") ||
            method.starts_with("engine::crash::")) {
            last = i;
            found = true;
        }
    }
    // When the last match is also the last frame, the stack is kept whole, since erasing would
    // leave nothing.
    if (found && last + 1 < frames.size()) frames.erase(frames.begin(), frames.begin() + static_cast<long>(last) + 1);
}

// Takes the lock's snapshot: the report as it stands now. Lock held.
PendingReport MakePending(ClientState& s, ReportKind kind, std::string errorClass, std::string message,
                          const StackTrace& stack) {
    (IsUnhandled(kind) ? s.session.unhandled : s.session.handled)++;
    // Passed on at once, so that a fatal signal arriving later is recorded with the current
    // counts.
    detail::FatalPath::SetSessionCounts(s.session.handled, s.session.unhandled);
    PendingReport pending;
    pending.kind = kind;
    pending.errorClass = std::move(errorClass);
    pending.message = std::move(message);
    pending.stack = stack;
    pending.context = s.context;
    pending.handled = s.session.handled;
    pending.unhandled = s.session.unhandled;
    pending.time = std::chrono::system_clock::now();
    const std::size_t capacity = s.ring.size();
    pending.breadcrumbs.reserve(capacity);
    // Starting at ringNext gives the oldest first: with three places and ringNext at 1 the order
    // is 1, 2, 0. Empty places are skipped.
    for (std::size_t i = 0; i < capacity; ++i)
        if (auto& crumb = s.ring[(s.ringNext + i) % capacity]) pending.breadcrumbs.push_back(crumb);
    return pending;
}

// A burst of distinct errors must not take the memory: past this many
// reports waiting for the worker, new ones are dropped.
constexpr std::size_t kMaximumWaiting = 256;

// The caller holds the lock. A report dropped here has already been counted by MakePending, so
// later reports still show it in the session's totals.
void Enqueue(ClientState& s, PendingReport pending) {
    if (s.queue.size() >= kMaximumWaiting) return;
    s.queue.push_back(std::move(pending));
    s.wake.notify_one();
}

// Resolves, runs the callback and writes the file; on the worker thread, or
// on a crashing thread for a fatal report.
void Write(const Configuration& config, const std::filesystem::path& folder, Json header, PendingReport pending,
           long sequence) {
    CrashReport report;
    report.kind = pending.kind;
    Json breadcrumbs = Json::array();
    auto session = header.contains("session") ? header["session"] : Json::object();
    if (pending.partial) {
        const auto& crash = *pending.partial;
        // The header recorded by the run that crashed replaces this run's, so session, user, app
        // and device describe the crash. The session taken above belongs to the current run and
        // must be read again.
        header = crash.header;
        session = header.contains("session") ? header["session"] : Json::object();
        session["events"] = Json{{"handled", crash.handled}, {"unhandled", crash.unhandled}};
        report.kind = ReportKind::FatalSignal;
        // A JSON null becomes an empty string, which is written as null again below.
        report.context = crash.context.is_string() ? crash.context.get<std::string>() : std::string();
        report.errors.push_back(
            {crash.signalName,
             fmt::format("{} at address 0x{:x}", detail::SignalDescription(crash.signal), crash.faultAddress),
             detail::ResolveRecordedFrames(crash.frames, crash.maps)});
        breadcrumbs = crash.breadcrumbs;
        // The time of the crash, not of this start, goes into both the report and its file name.
        pending.time = std::chrono::system_clock::time_point(std::chrono::milliseconds(crash.timeMilliseconds));
    } else {
        // Turning raw frames into names is left until here, where the state's lock is not held.
        auto frames = pending.stack.Resolve();
        if (pending.dropTerminateFrames) DropTerminateFrames(frames);
        report.context = pending.context;
        report.errors.push_back({pending.errorClass, pending.message, std::move(frames)});
        for (const auto& crumb : pending.breadcrumbs) breadcrumbs.push_back(detail::BreadcrumbJson(*crumb));
        session["events"] = Json{{"handled", pending.handled}, {"unhandled", pending.unhandled}};
    }
    // Runs before the errors are turned into JSON, so changes to the report's kind, context and
    // errors reach the file. Session counts and breadcrumbs are already settled. If the callback
    // throws, the report is still written, with any changes made up to then.
    if (config.beforeNotify) {
        try {
            config.beforeNotify(report);
        } catch (...) {
            Log::Warning("The crash report callback failed: {0}", DescribeException(std::current_exception()));
        }
    }
    Json errors = Json::array();
    for (const auto& error : report.errors) errors.push_back(detail::ErrorJson(error));
    // Severity and "unhandled" are separate questions: a Log report has severity "error" but is
    // not unhandled, and Handled alone gives "warning".
    Json file{{"format", 1},
              {"kind", std::string(ToString(report.kind))},
              {"severity", report.kind == ReportKind::Handled ? "warning" : "error"},
              {"unhandled", IsUnhandled(report.kind)},
              {"time", detail::Iso8601(pending.time)},
              {"releaseStage", header.value("releaseStage", std::string())},
              {"context", report.context.empty() ? Json() : Json(report.context)},
              {"user", header.value("user", Json::object())},
              {"app", header.value("app", Json::object())},
              {"device", header.value("device", Json::object())},
              {"session", std::move(session)},
              {"errors", std::move(errors)},
              {"breadcrumbs", std::move(breadcrumbs)}};
    // Text from messages may not be valid UTF-8; the replace handler substitutes the bad bytes
    // where the default one would throw and lose the report.
    const auto text = file.dump(2, ' ', false, Json::error_handler_t::replace);
    // Older reports are pruned only after the new one was written, so a failed write does not cost
    // an existing file.
    if (Files::WriteAtomic(folder / detail::ReportFileName(pending.time, sequence), text))
        detail::PruneReports(folder, config.maximumReportFiles);
}

void RunWorker() {
    // OnLog ignores marked threads. Otherwise a message logged while writing a report could queue
    // another report, and so on.
    detail::MarkClientThread();
    auto& s = S();
    std::unique_lock lock(s.mutex);
    for (;;) {
        // The wait returns at once if something is queued already, so a report queued before this
        // thread started needs no signal.
        s.wake.wait(lock, [&] { return s.stopping || !s.queue.empty(); });
        if (s.queue.empty()) break;  // stopping, with everything written
        PendingReport pending = std::move(s.queue.front());
        s.queue.pop_front();
        // Raised before the lock is released, so no waiter can see an empty queue and zero writers
        // while this report is in hand.
        ++s.writing;
        // Copying the pointers under the lock keeps both objects alive for the unlocked write.
        const auto config = s.sharedConfig;
        const auto folder = s.folder;
        const auto header = s.sharedHeader;
        const long sequence = ++s.sequence;
        lock.unlock();
        Write(*config, folder, *header, std::move(pending), sequence);
        lock.lock();
        --s.writing;
        // Woken after the write, when the file is there to be found. Stop joins this thread before
        // it destroys the sender.
        if (s.sender) s.sender->Wake();
        s.idle.notify_all();
    }
}

// For the crashing thread: written at once, whatever the worker is doing.
void WriteNow(ReportKind kind, std::string errorClass, std::string message, const StackTrace& stack,
              bool dropTerminateFrames) {
    auto& s = S();
    // Settled before taking the lock; on false nothing is written and the caller does not wait for
    // the queue.
    if (!detail::FatalPath::MarkReported()) return;
    // What is queued already comes first, as long as the worker is quick about it.
    std::unique_lock lock(s.mutex);
    if (!s.started) return;
    // The wait releases the mutex, which lets the worker finish. Its result is ignored on purpose:
    // after two seconds the fatal report is written even if others are still waiting.
    s.idle.wait_for(lock, std::chrono::seconds(2), [&] { return s.queue.empty() && s.writing == 0; });
    PendingReport pending = MakePending(s, kind, std::move(errorClass), std::move(message), stack);
    pending.dropTerminateFrames = dropTerminateFrames;
    const auto config = s.sharedConfig;
    const auto folder = s.folder;
    const auto header = s.sharedHeader;
    // Taken under the lock, so the worker cannot use the same number for a report it writes at the
    // same time.
    const long sequence = ++s.sequence;
    lock.unlock();
    Write(*config, folder, *header, std::move(pending), sequence);
}

// Prefers the stack recorded at the throw. A stack captured here begins inside the terminate
// handling, so those leading frames are dropped in that case alone.
void ReportUncaught() {
    const auto error = std::current_exception();
    const StackTrace* thrown = ThrowStack(error);
    const StackTrace stack = thrown ? *thrown : StackTrace::Capture();
    WriteNow(ReportKind::Uncaught, error ? ErrorTypeName(error) : "std::terminate",
             error ? DescribeException(error) : "terminate called without an active exception", stack, !thrown);
}

// Tested before the new entry is added, so the list can reach 1025. Past the limit the oldest
// message is forgotten early and may be reported again within its period.
constexpr std::size_t kMaximumRecentLogs = 1024;

// Whether `message` was not reported within the period; it counts as reported from now.
bool FirstWithinPeriod(ClientState& s, const std::string& message) {
    const auto now = std::chrono::steady_clock::now();
    const auto period = s.config.uniqueLogsTimePeriod;
    while (!s.recentOrder.empty() &&
           (now - s.recentOrder.front().first >= period || s.recentOrder.size() > kMaximumRecentLogs)) {
        const auto& [time, key] = s.recentOrder.front();
        const auto entry = s.recentLogs.find(key);
        // A message reported again since has a later time in the map.
        if (entry != s.recentLogs.end() && entry->second == time) s.recentLogs.erase(entry);
        s.recentOrder.pop_front();
    }
    const auto [seen, fresh] = s.recentLogs.try_emplace(message, now);
    if (!fresh) {
        // A suppressed repeat does not renew the time. With a period of 30 s and a report at 0 s,
        // repeats at 10 s and 29 s are dropped and one at 30 s is reported. A period of zero lets
        // every message through.
        if (now - seen->second < period) return false;
        seen->second = now;
    }
    s.recentOrder.emplace_back(now, message);
    return true;
}

void OnLog(const LogRecord& record) {
    // Tested before the lock and before counting, so the worker's own messages leave no trace in
    // the session.
    if (detail::IsClientThread()) return;
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.started || !s.config.autoNotify || record.level < s.config.notifyLogLevel) return;
    if (!FirstWithinPeriod(s, record.message)) return;
    // An exception is reported under its own type and message, other records under a fixed class
    // name. Repeats are recognised by the full log message in both cases.
    const bool exception = record.kind == LogKind::Exception;
    Enqueue(s, MakePending(s, exception ? ReportKind::Caught : ReportKind::Log,
                           exception                        ? record.errorType
                           : record.kind == LogKind::Assert ? std::string("LogAssert")
                                                            : std::string("LogError"),
                           exception ? record.errorMessage : record.message, record.stack));
}

void OnStall(const StackTrace& stack, std::chrono::milliseconds stalled) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Stop clears the flag before it removes the watchdog, so a stall found in between is
    // discarded here.
    if (!s.started) return;
    Enqueue(s, MakePending(s, ReportKind::NotResponding, "NotResponding",
                           fmt::format("The main loop has not finished a frame for {} ms.", stalled.count()), stack));
}

}  // namespace

// Returns false if the client is already started, the key is empty or the folder cannot be
// created; no thread or sink exists at that point.
bool Client::Start(Configuration configuration) {
    auto& s = S();
    std::unique_lock lock(s.mutex);
    if (s.started || configuration.apiKey.empty()) return false;
    s.config = std::move(configuration);
    // At least one, because LeaveBreadcrumb takes the index modulo the ring's size, and no more
    // than FatalPath can hold.
    s.config.maximumBreadcrumbs = std::clamp(s.config.maximumBreadcrumbs, 1, detail::FatalPath::MaxBreadcrumbs);
    s.folder = s.config.reportsFolder.empty() ? Files::PersistentDataPath() / "crash-reports" : s.config.reportsFolder;
    if (!Files::CreateDirectories(s.folder)) return false;
    s.session = {NewSessionId(), std::chrono::system_clock::now(), 0, 0};
    s.header = MakeHeader(s.config, s.session);
    s.sharedConfig = std::make_shared<const Configuration>(s.config);
    s.sharedHeader = std::make_shared<const Json>(s.header);
    s.ring.assign(static_cast<std::size_t>(s.config.maximumBreadcrumbs), nullptr);
    s.ringNext = 0;
    s.context.clear();
    s.recentLogs.clear();
    s.recentOrder.clear();
    // Left true by an earlier Stop; the new worker would otherwise exit as soon as its queue was
    // empty.
    s.stopping = false;

    // The last run's fatal signal, completed before the file is opened afresh.
    const auto partialFile = s.folder / "fatal-crash.partial";
    if (const auto bytes = Files::ReadAll(partialFile)) {
        if (auto crash = detail::ReadPartialCrash(*bytes)) {
            PendingReport pending;
            pending.partial = std::move(*crash);
            // Queued directly, without MakePending, so the earlier run's crash does not raise this
            // session's counts.
            s.queue.push_back(std::move(pending));
        }
    }
    // A failure here costs the fatal signal reports; the client still starts and writes the other
    // kinds.
    if (!detail::FatalPath::Install(partialFile, s.config.maximumBreadcrumbs, ReportUncaught))
        Log::Warning("Crash reporting cannot prepare {0}; fatal signals will not be reported.", partialFile.string());
    // Serialised in advance, so that no JSON has to be built from live objects while the process
    // is crashing.
    detail::FatalPath::SetHeader(s.header.dump(-1, ' ', false, Json::error_handler_t::replace));
    detail::FatalPath::SetContext("null");
    detail::FatalPath::SetSessionCounts(0, 0);

    // The lock is still held, so the worker cannot take its first report until the setup below is
    // complete.
    s.worker = std::thread(RunWorker);
    if (!s.config.reportAddress.empty())
        s.sender = std::make_unique<detail::ReportSender>(s.folder, s.config.reportAddress, s.config.apiKey);
    // The watchdog is given the calling thread as the one to watch, so it is made only when Start
    // runs on the main thread.
    if (s.config.autoDetectNotResponding && IsMainThread())
        s.watchdog = std::make_unique<detail::Watchdog>(s.config.notRespondingThreshold, pthread_self(), OnStall);
    s.started = true;
    if (s.sender) s.sender->Wake();
    const auto folder = s.folder.string();
    const auto address = s.config.reportAddress;
    // OnLog takes this mutex, so the sink is added and the messages below are logged with the lock
    // released.
    lock.unlock();
    s.sink = Log::AddSink(OnLog);
    if (address.empty())
        Log::Info("Crash reporting started; reports are kept in {0}.", folder);
    else
        Log::Info("Crash reporting started; reports are kept in {0} and sent to {1}.", folder, address);
    return true;
}

bool Client::IsStarted() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.started;
}

// The breadcrumb and its text are built before the lock is taken, so threads recording at once
// hold each other up briefly.
void Client::LeaveBreadcrumb(std::string name, Metadata metadata, BreadcrumbType type) {
    auto crumb = std::make_shared<Breadcrumb>();
    crumb->name = std::move(name);
    crumb->type = type;
    crumb->metadata = std::move(metadata);
    crumb->time = std::chrono::system_clock::now();
    // Reused, so that a breadcrumb costs its caller no allocation for the text.
    thread_local std::string text;
    text.clear();
    detail::AppendBreadcrumbText(text, *crumb);
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Also protects the modulo below: the ring is empty before Start and after Stop.
    if (!s.started) return;
    s.ring[s.ringNext] = std::move(crumb);
    s.ringNext = (s.ringNext + 1) % s.ring.size();
    // Done under the same lock as the ring, so both copies keep the breadcrumbs in the same order.
    detail::FatalPath::PushBreadcrumb(text);
}

void Client::Notify(std::string errorClass, std::string message, const StackTrace& stack) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.started) return;
    Enqueue(s, MakePending(s, ReportKind::Handled, std::move(errorClass), std::move(message), stack));
}

void Client::Notify(const std::exception_ptr& error) {
    const StackTrace* thrown = ThrowStack(error);
    // Without a stack recorded at the throw, the report shows where Notify was called.
    Notify(ErrorTypeName(error), DescribeException(error), thrown ? *thrown : StackTrace::Capture());
}

// Writes on the calling thread and returns when the attempt is over, so the process may end right
// afterwards.
void Client::NotifyFatal(ReportKind kind, std::string errorClass, std::string message, const StackTrace& stack) {
    WriteNow(kind, std::move(errorClass), std::move(message), stack, false);
}

// Start clears the context, so one meant for the reports has to be set after it.
void Client::SetContext(std::string context) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    detail::FatalPath::SetContext(ContextText(context));
    s.context = std::move(context);
}

SessionInfo Client::Session() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.session;
}

std::filesystem::path Client::ReportsFolder() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.folder;
}

// One deadline covers both waits: with 1000 ms allowed and 300 ms spent on the queue, the sender
// gets about 700 ms. A client that is not started has nothing to wait for and gives true.
bool Client::Flush(std::chrono::milliseconds timeout) {
    auto& s = S();
    std::unique_lock lock(s.mutex);
    if (!s.started) return true;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    if (!s.idle.wait_until(lock, deadline, [&] { return s.queue.empty() && s.writing == 0; })) return false;
    detail::ReportSender* sender = s.sender.get();
    lock.unlock();
    return !sender || sender->WaitForRound(std::chrono::duration_cast<std::chrono::milliseconds>(std::max(
                          deadline - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero())));
}

void Client::Stop() {
    auto& s = S();
    {
        std::lock_guard lock(s.mutex);
        if (!s.started) return;
        // From here on the entry points refuse new reports, and a second Stop returns early.
        s.started = false;
    }
    // Sink and watchdog are removed without holding the lock, because their callbacks take it and
    // one may be running now.
    Log::RemoveSink(s.sink);
    s.watchdog.reset();
    {
        std::lock_guard lock(s.mutex);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        s.stopping = true;
    }
    s.wake.notify_all();
    // The worker empties the queue before it ends, so this may take as long as the reports still
    // waiting.
    if (s.worker.joinable()) s.worker.join();
    s.sender.reset();
    detail::FatalPath::Uninstall();
    // Session and folder are kept, so Session and ReportsFolder still answer after the client has
    // stopped.
    std::lock_guard lock(s.mutex);
    s.ring.clear();
    s.context.clear();
    s.queue.clear();
    s.recentLogs.clear();
    s.recentOrder.clear();
}

}  // namespace engine::crash
