// Error lines carry their kind and the stack where the error arose: the throw
// site for our own error types, the catch site for any other, the logging
// call for a plain error line. Names resolve through the exported symbols.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/log/Errors.h"
#include "engine/log/Log.h"
#include "engine/threads/Threads.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

// Outside any namespace and not inlined, so the resolved names are plain.
[[gnu::noinline]] void LogKindsThrowOwnError() { throw engine::NullReferenceError(); }
// A standard exception brings no engine stack with it, so the matching case expects the stack to
// start in an engine function instead of here.
[[gnu::noinline]] void LogKindsThrowStandardError() { throw std::out_of_range("plain out of range"); }
[[gnu::noinline]] void LogKindsLogError() { engine::Log::Error("an error line"); }
// The argument replaces {0}, so the line to look for is "the check 7 failed".
[[gnu::noinline]] void LogKindsAssert() { engine::Log::Assert("the check {0} failed", 7); }
[[gnu::noinline]] void LogKindsCheckedAccess() {
    std::vector<int> values{1, 2};
    // Index 2 is one past the last of two values, so At throws before anything is assigned. The
    // stack is expected to start at this function, not at the helper that made the check.
    engine::At(values, 2) = 0;
}

namespace {

class Caller : public engine::Component {
public:
    std::function<void()> work;
    void Update() override {
        // The function is moved out before it is called, because the call may throw. If it stayed
        // in place, the next frame would run it again and log a second error.
        if (auto w = std::exchange(work, nullptr)) w();
    }
};

// Gives the name of the innermost frame, or an empty string when nothing was resolved, so a failed
// check prints a plain mismatch instead of reading from an empty list.
std::string FirstMethod(const engine::LogRecord& record) {
    const auto frames = record.stack.Resolve();
    return frames.empty() ? std::string() : frames.front().method;
}

// One row of the table. The fragment serves twice: it announces the error to the test harness and
// then finds the record. The error type is empty for lines that were logged without an exception.
struct KindCase {
    const char* name;
    std::function<void()> work;
    engine::LogKind kind;
    const char* errorType;
    const char* firstMethod;  // where the stack starts
    const char* lineFragment;
};

class LogKinds : public testing::TestWithParam<KindCase> {};

TEST_P(LogKinds, LineKindTypeAndStack) {
    const auto& c = GetParam();
    // The error is announced before the frames that log it are run.
    halvorn_test::ExpectError(c.lineFragment);
    auto* object = engine::SceneObject::Create("Caller");
    object->AddComponent<Caller>()->work = c.work;
    halvorn_test::RunFrames(2);

    // This is a copy held by the test, so the iterator found below stays valid while it is
    // examined.
    const auto records = halvorn_test::LogCapture::Current().Records();
    const auto hit = std::find_if(records.begin(), records.end(), [&](const engine::LogRecord& r) {
        return r.message.find(c.lineFragment) != std::string::npos;
    });
    // Stops the test here if no line matched, since the checks below dereference the iterator.
    ASSERT_NE(hit, records.end());
    // The level is Error for every row, the assert included; it is the kind that tells them apart.
    EXPECT_EQ(hit->level, engine::LogLevel::Error);
    EXPECT_EQ(hit->kind, c.kind);
    EXPECT_EQ(hit->errorType, c.errorType);
    ASSERT_FALSE(hit->stack.Empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It accepts whatever follows the function name, and "engine::" accepts any function in that
    // namespace.
    EXPECT_EQ(FirstMethod(*hit).rfind(c.firstMethod, 0), 0u) << FirstMethod(*hit);
}

// The last argument names each case after its name field. GoogleTest needs these names to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Log, LogKinds,
    testing::Values(KindCase{"OwnErrorAtTheThrow", LogKindsThrowOwnError, engine::LogKind::Exception,
                             "engine::NullReferenceError", "LogKindsThrowOwnError", "Object reference not set"},
                    KindCase{"CheckedAccessAtTheThrow", LogKindsCheckedAccess, engine::LogKind::Exception,
                             "engine::IndexOutOfRangeError", "LogKindsCheckedAccess", "outside the bounds"},
                    // Not ours: the stack starts where the engine caught it.
                    KindCase{"OtherErrorAtTheCatch", LogKindsThrowStandardError, engine::LogKind::Exception,
                             "std::out_of_range", "engine::", "plain out of range"},
                    KindCase{"ErrorLineAtTheCall", LogKindsLogError, engine::LogKind::Error, "", "LogKindsLogError",
                             "an error line"},
                    KindCase{"AssertAtTheCall", LogKindsAssert, engine::LogKind::Assert, "", "LogKindsAssert",
                             "the check 7 failed"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Log, InfoAndWarningLinesTakeNoStack) {
    engine::Log::Info("info");
    engine::Log::Warning("warning");
    const auto records = halvorn_test::LogCapture::Current().Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, engine::LogKind::Log);
    EXPECT_EQ(records[1].kind, engine::LogKind::Warning);
    EXPECT_TRUE(records[0].stack.Empty());
    EXPECT_TRUE(records[1].stack.Empty());
}

TEST(Log, MainThreadNoticeGetsOtherThreadsLinesAtTheNextFrame) {
    std::vector<std::pair<std::string, int>> heard;  // message and the thread that heard it
    // The callback refers to a local vector, so it has to be removed before the test returns.
    const auto id = engine::Log::AddMainThreadNotice(
        [&](const engine::LogRecord& r) { heard.emplace_back(r.message, engine::CurrentThreadId()); });
    halvorn_test::ExpectError("from a worker");
    engine::Log::Info("from the main thread");
    // Joining makes sure the worker's line has been logged before the count is checked. It is
    // still 1, because the notice has heard only the main thread's own line.
    std::thread([] { engine::Log::Error("from a worker"); }).join();
    ASSERT_EQ(heard.size(), 1u);
    halvorn_test::RunFrames(1);
    engine::Log::RemoveMainThreadNotice(id);
    ASSERT_EQ(heard.size(), 2u);
    // Both entries carry thread 1: the worker's line was handed over during the frame and not
    // heard on the worker.
    EXPECT_EQ(heard[0], (std::pair<std::string, int>{"from the main thread", 1}));
    EXPECT_EQ(heard[1], (std::pair<std::string, int>{"from a worker", 1}));
}

}  // namespace
