// The crash tests of the test menu, each in a child process of its own with
// crash reporting started: every failing operation leaves a report of its
// kind, the fatal ones end the child by their signal or abort, and the next
// start of the child completes what is left and posts every report to a local
// service. The key travels in a request header and nowhere else.
//
// The child is this test program again, running CrashTestChild.Run with the
// sanitizers' own handling of fatal signals switched off.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/crash/CrashClient.h"
#include "engine/crash/detail/ReportFiles.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LocalEventService.h"
#include "halvorn_test/LogCapture.h"
#include "halvorn_test/TempDataFolder.h"
#include "telemetry/reporting/BugsnagLauncher.h"
#include "telemetry/reporting/CrashUtil.h"
#include "telemetry/reporting/CrashUtilAndroid.h"

// POSIX leaves the declaration of this variable to the program. RunChild copies the parent's
// environment from it.
extern char** environ;

namespace {

using Halvorn::Reporting::CrashUtil;
using Halvorn::Reporting::CrashUtilAndroid;

// The value is both switch and instruction: unset, the child test skips itself; "restart" just
// starts the client and sends what is left; any other value has to be a key of Operations.
constexpr const char* kChildVariable = "HALVORN_CRASH_CHILD";
constexpr const char* kChildDataVariable = "HALVORN_CRASH_CHILD_DATA";
// The text must be distinctive, since the test searches the child's data folder and log for it and
// expects no match.
constexpr const char* kKey = "child-key-5f3a9c";
// The child leaves this before its operation, so the matching report of every case must contain
// it, including those of children ended by a signal.
constexpr const char* kFirstBreadcrumb = "Child ready";

// The names are shared with the parent: CrashCase::operation travels through the environment and
// the child looks it up here. A new case needs an entry under exactly the same name, because at()
// throws for an unknown one.
const std::map<std::string, std::function<void()>>& Operations() {
    static const std::map<std::string, std::function<void()>> operations{
        {"InvokeLogError", CrashUtil::InvokeLogError},
        {"InvokeUnityOutOfMemory", CrashUtil::InvokeUnityOutOfMemory},
        {"InvokeNullReferenceException", CrashUtil::InvokeNullReferenceException},
        {"InvokeBoundsException", CrashUtil::InvokeBoundsException},
        {"InvokeThrowException", CrashUtil::InvokeThrowException},
        {"InvokeBugsnagNotify", CrashUtil::InvokeBugsnagNotify},
        {"InvokeBugsnagBreadcrumbCrumbA", CrashUtil::InvokeBugsnagBreadcrumbCrumbA},
        {"InvokeBugsnagBreadcrumbCrumbB", CrashUtil::InvokeBugsnagBreadcrumbCrumbB},
        {"InvokeBugsnagBreadcrumbCWithParams", CrashUtil::InvokeBugsnagBreadcrumbCWithParams},
        {"InvokeCPlusPlusNullDereference", CrashUtilAndroid::InvokeCPlusPlusNullDereference},
        {"InvokeCPlusPlusException", CrashUtilAndroid::InvokeCPlusPlusException},
        {"InvokeJavaOutOfBounds", CrashUtilAndroid::InvokeJavaOutOfBounds},
        {"InvokeJavaANR", CrashUtilAndroid::InvokeJavaANR},
    };
    return operations;
}

// Runs the operation inside a frame, where the engine's catch sites are.
class Operator : public engine::Component {
public:
    // Empty until the child test fills it, and empty again as soon as Update has taken it.
    std::function<void()> operation;
    void Update() override {
        // The member is emptied before the call, so an operation that throws out of Update is not
        // repeated in the next frame. Calling first and clearing afterwards would skip the
        // clearing on a throw and make a second report, while the parent accepts exactly one.
        if (auto run = std::exchange(operation, nullptr)) run();
    }
};

// --- The child --------------------------------------------------------------

TEST(CrashTestChild, Run) {
    const char* mode = std::getenv(kChildVariable);
    // An ordinary run of the whole test program also reaches this test and has to pass over it.
    if (!mode) GTEST_SKIP() << "runs only as the child of the crash tests";
    // The operations log errors on purpose, and the parent still expects exit code 0 from the
    // children that survive.
    halvorn_test::AllowErrors("");
    // RunChild sends standard error to the log file, which the parent prints when a check fails
    // and searches for the key.
    engine::Log::SetStandardErrorEnabled(true);
    // The path has to be set before the client starts, because the reports are kept below it and
    // the restarted child must find those of the first.
    engine::Files::SetPersistentDataPath(std::getenv(kChildDataVariable));
    Halvorn::Reporting::BugsnagLauncher::InitializeBugsnag(std::getenv("HALVORN_CRASH_API_KEY"), "child-user", false);
    ASSERT_TRUE(engine::crash::Client::IsStarted());
    const std::string operation = mode;
    // The restarted child makes no report of its own; it starts the client, flushes and stops.
    if (operation != "restart") {
        engine::crash::Client::LeaveBreadcrumb(kFirstBreadcrumb);
        auto* component = engine::SceneObject::Create("Operator")->AddComponent<Operator>();
        component->operation = Operations().at(operation);
        // The operation runs in the component's Update during these frames. For the fatal
        // operations the child ends here and nothing below is reached.
        halvorn_test::RunFrames(2);
        // A test breadcrumb shows in the report that comes next.
        if (operation.find("Breadcrumb") != std::string::npos) CrashUtil::InvokeBugsnagNotify();
        halvorn_test::RunFrames(2);
    }
    // Waiting here lets the restarted child finish posting before it exits, so the parent can read
    // the service's requests right after RunChild returns. A flush that does not finish in 20
    // seconds fails the test and with it the exit code.
    EXPECT_TRUE(engine::crash::Client::Flush(std::chrono::seconds(20)));
    engine::crash::Client::Stop();
}

// --- The parent -------------------------------------------------------------

struct ChildResult {
    // If both members keep their initial values, the child could not be started. That matches
    // neither an expected exit code of 0 nor an expected signal, so it cannot pass for a success.
    int exitCode = -1;  // when it exited
    int signal = 0;     // when a signal ended it
};

// Starts this program again with a rebuilt environment and blocks until it ends. Standard output
// and error both go to the end of the log file.
ChildResult RunChild(const std::string& mode, const std::filesystem::path& data, const std::filesystem::path& log,
                     const std::vector<std::string>& extraEnvironment) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // rfind with position 0 tests for a prefix. Inherited settings of these families are
        // dropped so that each name appears once, with the value set below; with two entries of
        // one name it would be unclear which one the child sees.
        if (text.rfind("HALVORN_CRASH", 0) == 0 || text.rfind("ASAN_OPTIONS=", 0) == 0 ||
            text.rfind("UBSAN_OPTIONS=", 0) == 0)
            continue;
        environment.push_back(text);
    }
    const std::string quiet = "handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigfpe=0:handle_sigill=0";
    // With the sanitizers' handlers off, a fatal signal reaches the crash client and then ends the
    // child as it would in a normal build. Leak detection is off because a leak found at exit
    // would change the exit code.
    environment.push_back("ASAN_OPTIONS=" + quiet + ":allow_user_segv_handler=1:detect_leaks=0");
    environment.push_back("UBSAN_OPTIONS=" + quiet);
    environment.push_back(std::string(kChildVariable) + "=" + mode);
    environment.push_back(std::string(kChildDataVariable) + "=" + data.string());
    environment.push_back(std::string("HALVORN_CRASH_API_KEY=") + kKey);
    environment.push_back(std::string(CrashUtil::MemoryCapVariable) + "=256");
    // The extras decide how the two starts of a case differ: the first gets a short not-responding
    // limit, the second the address of the local service.
    for (const auto& extra : extraEnvironment) environment.push_back(extra);
    std::vector<char*> envp;
    // The pointers lead into the strings themselves, so the environment vector must not change
    // from here until the spawn. The list has to end with a null pointer.
    for (auto& text : environment) envp.push_back(text.data());
    envp.push_back(nullptr);

    // The link is resolved here in the parent, which gives the real path of the test program
    // whatever the working directory is.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=CrashTestChild.Run";
    std::vector<char*> argv{const_cast<char*>(program.c_str()), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened for appending, because both children of a case write to the same log and the checks
    // look at the output of both.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // The actions run in the order they were added: descriptor 1 must already be the log file when
    // 2 becomes its copy.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ChildResult result;
    // Without a child there is no process to wait for.
    if (spawned != 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

// Looks through each regular file below the folder for the text. A file that cannot be read counts
// as empty, and the folder itself must exist or the iterator throws.
bool TreeHolds(const std::filesystem::path& folder, const std::string& text) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() &&
            engine::Files::ReadAll(entry.path()).value_or("").find(text) != std::string::npos)
            return true;
    return false;
}

struct CrashCase {
    const char* operation;
    int signal;  // 0: the child goes on and exits normally
    // Picks the report to check out of all that arrive.
    const char* kind;
    const char* errorClass;
    const char* message;  // a part of it
    const char* context;  // a part of it
    // A test breadcrumb expected in the report: name, type, metadata.
    const char* breadcrumb = nullptr;
    const char* breadcrumbType = nullptr;
    const char* breadcrumbMetadata = "{}";
    // The stack is a sample of a running thread: `context` names a frame on it.
    bool sampled = false;
};

class CrashTests : public testing::TestWithParam<CrashCase> {};

// Two children share one data folder: the first runs the operation and leaves its report there,
// the second sends it. The parent then compares what the service received with the row of the
// table.
TEST_P(CrashTests, EachOperationLeavesItsReportAndItArrivesAtTheNextStart) {
    const auto& c = GetParam();
    halvorn_test::TempDataFolder scratch{"crash-tests"};
    const auto data = scratch.Path() / "data";
    // The log lies beside the data folder and not in it, so the search of the folder for the key
    // does not cover it; the log has its own check at the end.
    const auto log = scratch.Path() / "child.log";
    std::filesystem::create_directories(data);
    halvorn_test::LocalEventService service;

    // The limit of 400 ms lets the stalled frame of InvokeJavaANR be noticed quickly. This child
    // gets no service address, so its report has to wait on disk for the next start.
    const auto first = RunChild(c.operation, data, log, {"HALVORN_CRASH_NOT_RESPONDING_MS=400"});
    if (c.signal == 0)
        EXPECT_EQ(first.exitCode, 0) << engine::Files::ReadAll(log).value_or("");
    else
        EXPECT_EQ(first.signal, c.signal) << engine::Files::ReadAll(log).value_or("");

    const auto next = RunChild("restart", data, log, {"HALVORN_CRASH_REPORT_URL=" + service.Url("/reports")});
    EXPECT_EQ(next.exitCode, 0) << engine::Files::ReadAll(log).value_or("");

    const auto received = service.Received();
    std::vector<engine::Json> matching;
    for (const auto& request : received) {
        // An assertion, because the next line dereferences the pointer.
        ASSERT_NE(request.Header("Crash-Api-Key"), nullptr);
        EXPECT_EQ(*request.Header("Crash-Api-Key"), kKey);
        // Parsing without exceptions turns a malformed body into a discarded value, so the failure
        // can show the body.
        auto report = engine::Json::parse(request.body, nullptr, false);
        ASSERT_FALSE(report.is_discarded()) << request.body;
        if (report["kind"] == c.kind) matching.push_back(std::move(report));
    }
    // Exactly one: none means the report was lost, two mean that the operation ran twice or that a
    // report was sent twice.
    ASSERT_EQ(matching.size(), 1u) << "reports received: " << received.size() << "\n"
                                   << engine::Files::ReadAll(log).value_or("");
    const auto& report = matching[0];
    const auto& error = report["errors"][0];
    EXPECT_EQ(error["errorClass"], c.errorClass);
    EXPECT_NE(error["message"].get<std::string>().find(c.message), std::string::npos) << error["message"];
    ASSERT_TRUE(report["context"].is_string()) << report.dump(2);
    if (c.sampled) {
        // The watchdog samples the stalled thread wherever it happens to be, which
        // can be a clock read the operation calls; the operation is on the stack.
        bool onStack = false;
        for (const auto& frame : error["stacktrace"])
            onStack = onStack || frame["method"].get<std::string>().find(c.context) != std::string::npos;
        EXPECT_TRUE(onStack) << error["stacktrace"].dump(2);
    } else {
        EXPECT_NE(report["context"].get<std::string>().find(c.context), std::string::npos) << report["context"];
    }
    std::vector<std::string> names;
    for (const auto& crumb : report["breadcrumbs"]) names.push_back(crumb["name"]);
    EXPECT_NE(std::find(names.begin(), names.end(), kFirstBreadcrumb), names.end()) << report["breadcrumbs"];
    if (c.breadcrumb) {
        // The test breadcrumb is left just before InvokeBugsnagNotify makes the report, so it has
        // to be the newest and stand last.
        const auto& last = report["breadcrumbs"].back();
        EXPECT_EQ(last["name"], c.breadcrumb);
        EXPECT_EQ(last["type"], c.breadcrumbType);
        // Compares the compact text, so the default "{}" demands an empty object and would not
        // accept null.
        EXPECT_EQ(last["metaData"].dump(), c.breadcrumbMetadata);
    }
    // A report that has been delivered must be gone from the disk, or the next start would send it
    // again.
    EXPECT_TRUE(engine::crash::detail::ListReports(data / "crash-reports").empty()) << "all sent";
    EXPECT_FALSE(TreeHolds(data, kKey));
    EXPECT_EQ(engine::Files::ReadAll(log).value_or("").find(kKey), std::string::npos);
}

// Exceptions thrown inside a frame are caught by the engine, so those children exit normally; the
// "uncaught" rows end by SIGABRT, as std::terminate aborts. The breadcrumb rows name
// InvokeBugsnagNotify as context because the child calls it to get a report. The operation names
// also become the test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    CrashUtil, CrashTests,
    testing::Values(CrashCase{"InvokeLogError", 0, "log", "LogError", "CrashUtil Call to Debug.LogError for testing.",
                              "InvokeLogError"},
                    CrashCase{"InvokeUnityOutOfMemory", SIGABRT, "outOfMemory", "engine::OutOfMemoryError",
                              "Out of memory", "InvokeUnityOutOfMemory"},
                    CrashCase{"InvokeNullReferenceException", 0, "caught", "engine::NullReferenceError",
                              "Object reference not set to an instance of an object.", "InvokeNullReferenceException"},
                    CrashCase{"InvokeBoundsException", 0, "caught", "engine::IndexOutOfRangeError",
                              "outside the bounds", "InvokeBoundsException"},
                    CrashCase{"InvokeThrowException", 0, "caught", "engine::Error", "This is a test exception.",
                              "InvokeThrowException"},
                    CrashCase{"InvokeBugsnagNotify", 0, "handled", "engine::InvalidOperationError", "Test error",
                              "InvokeBugsnagNotify"},
                    CrashCase{"InvokeBugsnagBreadcrumbCrumbA", 0, "handled", "engine::InvalidOperationError",
                              "Test error", "InvokeBugsnagNotify", "Test Breadcrumb A", "manual"},
                    CrashCase{"InvokeBugsnagBreadcrumbCrumbB", 0, "handled", "engine::InvalidOperationError",
                              "Test error", "InvokeBugsnagNotify", "Test Breadcrumb B", "manual"},
                    CrashCase{"InvokeBugsnagBreadcrumbCWithParams", 0, "handled", "engine::InvalidOperationError",
                              "Test error", "InvokeBugsnagNotify", "Test Breadcrumb C", "navigation",
                              R"({"test_data":"blah"})"},
                    CrashCase{"InvokeCPlusPlusNullDereference", SIGSEGV, "fatalSignal", "SIGSEGV", "Segmentation fault",
                              "CppNullDeRef"},
                    CrashCase{"InvokeCPlusPlusException", SIGABRT, "uncaught", "std::runtime_error",
                              "A native exception that nothing catches.", "CppException"},
                    CrashCase{"InvokeJavaOutOfBounds", SIGABRT, "uncaught", "engine::IndexOutOfRangeError",
                              "outside the bounds", "CrashIndexOutOfBounds"},
                    CrashCase{"InvokeJavaANR", 0, "notResponding", "NotResponding", "has not finished a frame",
                              "InvokeJavaANR", nullptr, nullptr, "{}", true}),
    [](const auto& param) { return std::string(param.param.operation); });

}  // namespace
