// Crash-safe whole-file writes (Files::WriteAtomic, with its fsyncs) done on a
// worker thread, so the frame that asks for a save pays only for handing the
// bytes over.
//
//   Write(path, bytes, done)  returns at once. The latest content handed over
//                             for a path wins: while a path waits for the
//                             worker, a newer Write replaces its bytes, and
//                             only the newest reaches the disk.
//   Flush()                   blocks until everything handed over so far is on
//                             disk (or failed). The frame loop calls it after
//                             the quit callbacks and after a pause
//                             notification, so what they saved is durable
//                             before the platform may end the process.
//   done(result)              runs on the main thread: at the frame loop's
//                             main-thread drain after the write, or inside a
//                             Flush called on the main thread. A write that a
//                             newer one replaced gets the newer one's result.
//                             Without a callback a failure is logged as an
//                             error there.
//
// Shared() is the game's one writer, writing with Files::TryWriteAtomic;
// tests may make their own with another write function. Destroying a writer
// flushes it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct WriteResult {
    bool ok = true;
    std::string error;  // "Could not write <path>: <reason>" when !ok
};

class BackgroundWriter {
public:
    using Done = std::function<void(const WriteResult&)>;
    // Writes `bytes` over `path`; answers "" or the failure's line. Runs on the worker.
    using WriteFunction = std::function<std::string(const std::filesystem::path&, std::string_view)>;

    static BackgroundWriter& Shared();

    BackgroundWriter();
    explicit BackgroundWriter(WriteFunction write);
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void Write(std::filesystem::path path, std::string bytes, Done done = {});
    void Flush();
    // Nothing waiting and nothing being written.
    bool Idle() const;

    struct State;

private:
    std::shared_ptr<State> _state;
};

}  // namespace engine
