/*
 * Exercises a writer that accepts writes on the calling thread, carries them out on a worker and
 * hands the results back on the main thread. GatedDisk takes the place of the real disk and can
 * hold the worker inside a write, so a test decides what is queued meanwhile, while Record copies
 * a completion into an Outcome to check. Writes and their completions are waited for by flushing,
 * running a frame, pausing, quitting or destroying the writer. The tests on real files work in a
 * fresh temporary folder, and the shared application is reset around each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/io/BackgroundWriter.h"
#include "engine/io/Files.h"
#include "engine/loop/Application.h"
#include "engine/threads/Threads.h"
#include "halvorn_test/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using engine::BackgroundWriter;
using engine::WriteResult;

// A write function that records what reaches it and, while held, keeps the
// worker inside its first write, so the test decides what waits meanwhile.
class GatedDisk {
public:
    // The returned function keeps a pointer to this object and runs on the worker, so the disk
    // must outlive the writer. The tests declare the disk first, which destroys the writer before
    // it.
    BackgroundWriter::WriteFunction Function() {
        return [this](const fs::path& path, std::string_view bytes) {
            std::unique_lock lock(_mutex);
            // Noted before the wait, so a write counts as soon as it has begun and
            // WaitUntilWriting can return while the worker is still held.
            _written.emplace_back(path.string(), std::string(bytes));
            _entered.notify_all();
            // Waiting gives up the mutex, which lets the test call Release or Written meanwhile.
            // When nothing is held the condition is already true and the write passes straight
            // through.
            _released.wait(lock, [&] { return !_held; });
            return _failure;
        };
    }
    void Hold() {
        std::lock_guard lock(_mutex);
        _held = true;
    }
    void WaitUntilWriting(std::size_t writes) {
        std::unique_lock lock(_mutex);
        _entered.wait(lock, [&] { return _written.size() >= writes; });
    }
    void Release() {
        {
            // The lock ends before the notification, so the woken worker does not run straight
            // into a mutex that is still taken.
            std::lock_guard lock(_mutex);
            _held = false;
        }
        _released.notify_all();
    }
    void FailWith(std::string failure) {
        std::lock_guard lock(_mutex);
        _failure = std::move(failure);
    }
    std::vector<std::pair<std::string, std::string>> Written() {
        std::lock_guard lock(_mutex);
        return _written;
    }

private:
    std::mutex _mutex;
    std::condition_variable _entered;
    std::condition_variable _released;
    bool _held = false;
    // What the write function returns: empty means success. It stays set, so later writes fail as
    // well until it is changed.
    std::string _failure;
    std::vector<std::pair<std::string, std::string>> _written;
};

struct Outcome {
    int calls = 0;
    bool ok = false;
    std::string error;
    // Starts true and is combined with each call, so one completion on the wrong thread leaves it
    // false for good. It says something only together with a call count above zero.
    bool onMainThread = true;
};

// The callback holds a reference to the outcome, which must therefore stay alive until the writer
// has delivered it.
BackgroundWriter::Done Record(Outcome& outcome) {
    return [&outcome](const WriteResult& result) {
        ++outcome.calls;
        outcome.ok = result.ok;
        outcome.error = result.error;
        outcome.onMainThread = outcome.onMainThread && engine::IsMainThread();
    };
}

class BackgroundWriterTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "halvorn-writer-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the
        // finished name is read back from the same string.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        engine::Application::Get().Reset();
    }
    void TearDown() override {
        engine::Application::Get().Reset();
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ignored;
        fs::remove_all(_dir, ignored);
    }
    fs::path _dir;
};

TEST_F(BackgroundWriterTest, OnlyTheLatestContentOfAWaitingPathIsWritten) {
    GatedDisk disk;
    BackgroundWriter writer(disk.Function());
    Outcome first, replacedA, latestA, replacedB, latestB;
    disk.Hold();
    writer.Write("a", "a1", Record(first));
    // Without this wait "a1" might still be queued when "a2" arrives and be replaced by it, and
    // the expected list would be wrong.
    disk.WaitUntilWriting(1);
    // While "a1" is being written, both paths get newer content twice.
    writer.Write("b", "b1", Record(replacedB));
    writer.Write("a", "a2", Record(replacedA));
    writer.Write("a", "a3", Record(latestA));
    writer.Write("b", "b2", Record(latestB));
    EXPECT_FALSE(writer.Idle());
    disk.Release();
    writer.Flush();

    // A path keeps the place in the queue that its first waiting write gave it. "b" was queued
    // before "a" came back, so "b2" is written ahead of "a3", and neither "b1" nor "a2" reaches
    // the disk.
    const std::vector<std::pair<std::string, std::string>> expected{{"a", "a1"}, {"b", "b2"}, {"a", "a3"}};
    EXPECT_EQ(disk.Written(), expected);
    EXPECT_TRUE(writer.Idle());
    // Replaced writes are reported too, once each and as successful, so a caller waiting for its
    // completion is not left hanging.
    for (const Outcome* outcome : {&first, &replacedA, &latestA, &replacedB, &latestB}) {
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_TRUE(outcome->ok);
        EXPECT_TRUE(outcome->onMainThread);
    }
}

TEST_F(BackgroundWriterTest, FailuresReachTheCallerOnTheMainThreadOrTheLog) {
    GatedDisk disk;
    disk.FailWith("Could not write x: No space left on device");
    BackgroundWriter writer(disk.Function());
    Outcome told;
    writer.Write("x", "bytes", Record(told));
    // Flush runs the completions on this thread before it returns, so the outcome can be checked
    // straight away.
    writer.Flush();
    EXPECT_EQ(told.calls, 1);
    EXPECT_FALSE(told.ok);
    EXPECT_EQ(told.error, "Could not write x: No space left on device");
    EXPECT_TRUE(told.onMainThread);

    // Nobody to tell: the line goes to the log, from the main thread.
    halvorn_test::ExpectError("Could not write x: No space left on device");
    writer.Write("x", "bytes");
    writer.Flush();
    const auto records = halvorn_test::LogCapture::Current().Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().threadId, 1);
}

TEST_F(BackgroundWriterTest, CompletionsWaitForTheFrameLoopWhenNobodyFlushes) {
    GatedDisk disk;
    BackgroundWriter writer(disk.Function());
    Outcome outcome;
    writer.Write("p", "bytes", Record(outcome));
    // Polls for about two seconds at least, so a stuck worker fails the test instead of blocking
    // it. Idle speaks of the writes alone: it is true while the completion still waits for the
    // frame.
    for (int i = 0; i < 2000 && !writer.Idle(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(writer.Idle());
    EXPECT_EQ(outcome.calls, 0);
    engine::Application::Get().RunFrame();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.ok);
}

TEST_F(BackgroundWriterTest, WritesRealFilesWholeAndDestroyingWaitsForThem) {
    const fs::path path = _dir / "sub" / "state.json";
    const std::string big(1 << 20, 'x');
    {
        // The inner scope destroys the writer with no flush, so the file can be complete
        // afterwards only if the destructor waited. The folder "sub" does not exist beforehand, so
        // the write has to create it.
        BackgroundWriter writer;
        writer.Write(path, "old");
        writer.Write(path, big);
    }
    EXPECT_EQ(engine::Files::ReadAll(path), big);

    BackgroundWriter writer;
    Outcome outcome;
    // The parent of this path is the regular file written above, so creating the folder must fail,
    // whatever rights the test runs with.
    writer.Write(path / "under-a-file", "x", Record(outcome));
    writer.Flush();
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("Could not write"), std::string::npos);
}

// The platform may end a paused or quitting application without another frame.
TEST_F(BackgroundWriterTest, PauseAndQuitReturnWithTheSharedWritesOnDisk) {
    // Four mebibytes make it likely that the write is still under way when the application is told
    // to pause, so being idle right afterwards shows that the call waited.
    const std::string big(4 << 20, 'p');
    auto& app = engine::Application::Get();
    auto& shared = BackgroundWriter::Shared();
    const fs::path paused = _dir / "paused.dat";
    shared.Write(paused, big);
    app.NotifyPause(true);
    EXPECT_TRUE(shared.Idle());
    EXPECT_EQ(engine::Files::ReadAll(paused), big);
    app.NotifyPause(false);

    const fs::path quit = _dir / "quit.dat";
    // The write is queued from within the quitting event, so the final wait has to come after the
    // subscribers have run, or this file would be missed.
    const auto subscription = app.Quitting.Add([&] { shared.Write(quit, big); });
    app.Quit();
    app.RunFrame();
    EXPECT_TRUE(shared.Idle());
    EXPECT_EQ(engine::Files::ReadAll(quit), big);
    // The subscriber refers to local variables of this test and must not stay registered in the
    // shared application once they are gone.
    app.Quitting.Remove(subscription);
}

}  // namespace
