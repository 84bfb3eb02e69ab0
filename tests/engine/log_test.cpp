/*
 * These tests send lines through the log and check what its receivers get. Lines go out through
 * Info, Warning and Error, and come back through sinks that tests register by callback, or through
 * captured standard error. The log is shared by the whole process, so a test that adds a sink or
 * changes the standard error switch undoes it before it ends. Lines from worker threads are
 * counted only after those threads are joined.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/threads/Threads.h"
#include "halvorn_test/LogCapture.h"

namespace {

// A sink of the test's own, removed when the test ends.
class RecordingSink {
public:
    // The callback holds this, and another thread may log as soon as the sink is registered. The
    // id is declared last, so the mutex and the vector are already built when AddSink runs; moving
    // it up would break that.
    RecordingSink() : _id(engine::Log::AddSink([this](const engine::LogRecord& r) { Add(r); })) {}
    ~RecordingSink() { engine::Log::RemoveSink(_id); }
    std::vector<engine::LogRecord> Records() {
        // Returns a copy made under the lock, so a caller can go through it while other threads
        // still log.
        std::lock_guard lock(_mutex);
        return _records;
    }
    engine::LogSinkId Id() const { return _id; }

private:
    void Add(const engine::LogRecord& r) {
        std::lock_guard lock(_mutex);
        _records.push_back(r);
    }
    std::mutex _mutex;
    std::vector<engine::LogRecord> _records;
    engine::LogSinkId _id;
};

struct FormatCase {
    std::string expected;
    std::string actual;
};

TEST(Log, CompositeFormatting) {
    // The last three rows are the edge cases. Without arguments the text is left as it is, braces
    // included; an index with no argument or a brace that is not closed keeps the text and adds a
    // marker instead of throwing.
    const std::vector<FormatCase> cases = {
        {"1 and x", engine::Log::Format("{0} and {1}", 1, "x")},
        {"x then 1", engine::Log::Format("{1} then {0}", 1, "x")},
        {"2.5 2.5", engine::Log::Format("{0} {0}", 2.5)},
        {"no args {0}", engine::Log::Format("no args {0}")},
        {"{2} [bad log format]", engine::Log::Format("{2}", 1)},
        {"{0 [bad log format]", engine::Log::Format("{0", 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(Log, SinksGetLevelMessageAndThreadId) {
    // Makes the calling thread the main one, which is what the check for id 1 below depends on.
    engine::MarkMainThread();
    RecordingSink sink;
    engine::Log::Info("hello {0}", 1);
    engine::Log::Warning("careful");
    halvorn_test::ExpectError("broken 3");
    engine::Log::Error("broken {0}", 3);
    // The join fixes the order: the worker's line is the fourth record, after the three from this
    // thread.
    std::thread([] { engine::Log::Info("from a worker"); }).join();

    const auto records = sink.Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].level, engine::LogLevel::Info);
    EXPECT_EQ(records[0].message, "hello 1");
    EXPECT_EQ(records[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(records[2].level, engine::LogLevel::Error);
    EXPECT_EQ(records[2].message, "broken 3");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(records[i].threadId, 1);
    EXPECT_NE(records[3].threadId, 1);
}

TEST(Log, RemovedSinkHearsNothingMore) {
    std::vector<std::string> heard;
    const auto id = engine::Log::AddSink([&](const engine::LogRecord& r) { heard.push_back(r.message); });
    engine::Log::Info("one");
    engine::Log::RemoveSink(id);
    engine::Log::Info("two");
    EXPECT_EQ(heard, std::vector<std::string>{"one"});
}

// A sink may log and add sinks: it runs outside the log's lock, on a snapshot.
TEST(Log, SinkMayLogAndAddSinks) {
    std::vector<std::string> heard;
    // Declared outside the callback so that the sink added inside it can be removed at the end;
    // both sinks refer to the local vector.
    engine::LogSinkId added = 0;
    const auto id = engine::Log::AddSink([&](const engine::LogRecord& r) {
        heard.push_back(r.message);
        if (r.message == "outer") {
            added =
                engine::Log::AddSink([&](const engine::LogRecord& inner) { heard.push_back("late:" + inner.message); });
            // This call runs the sinks again while the outer line is still being delivered. The
            // text "inner" does not match the condition, so the recursion stops after one level.
            engine::Log::Info("inner");
        }
    });
    engine::Log::Info("outer");
    engine::Log::RemoveSink(id);
    engine::Log::RemoveSink(added);
    // The inner line reaches both sinks; the added sink never sees "outer".
    EXPECT_EQ(heard, (std::vector<std::string>{"outer", "inner", "late:inner"}));
}

TEST(Log, StandardErrorFormat) {
    // The switch is global, so its earlier value is kept and put back for the tests that follow.
    const bool was = engine::Log::StandardErrorEnabled();
    engine::Log::SetStandardErrorEnabled(true);
    testing::internal::CaptureStderr();
    engine::Log::Info("a {0}", 1);
    engine::Log::Warning("b");
    halvorn_test::ExpectError("c");
    engine::Log::Error("c");
    engine::Log::SetStandardErrorEnabled(false);
    // Logged while the capture is still running but the switch is off, so its absence from the
    // text shows that the switch works.
    engine::Log::Info("hidden");
    const std::string text = testing::internal::GetCapturedStderr();
    engine::Log::SetStandardErrorEnabled(was);
    EXPECT_EQ(text, "[info] a 1\n[warning] b\n[error] c\n");
}

TEST(Log, ConcurrentWritersLoseNoLine) {
    RecordingSink sink;
    std::vector<std::thread> writers;
    // The counter is captured by value, since the loop changes it while the threads run. Four
    // writers with 200 lines each make the 800 expected below.
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < 200; ++i) engine::Log::Info("w{0}:{1}", t, i);
        });
    for (auto& w : writers) w.join();
    EXPECT_EQ(sink.Records().size(), 800u);
}

}  // namespace
