// Captures the engine's log during each test. Every error line fails the test
// unless the test said it expects it (ExpectError with a part of its text);
// an expected error that never came fails too. Installed for every test by the
// shared test main.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

namespace halvorn_test {

class LogCapture {
public:
    static LogCapture& Current();

    // The next error line containing `fragment` is expected (once per call).
    void ExpectError(std::string fragment);
    // Error lines containing `fragment` may appear any number of times.
    void AllowErrors(std::string fragment);

    std::vector<engine::LogRecord> Records() const;
    std::vector<std::string> Messages(engine::LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    bool Contains(engine::LogLevel level, std::string_view fragment) const;
    // Lines logged at `level` with exactly this text.
    int Count(engine::LogLevel level, std::string_view message) const;
    void Clear();

    // Used by the test main.
    void Begin();
    // Returns the problems found: unexpected errors and expected ones that never came.
    std::vector<std::string> End();

private:
    void OnRecord(const engine::LogRecord& record);

    mutable std::mutex _mutex;
    engine::LogSinkId _sink = 0;
    std::vector<engine::LogRecord> _records;
    std::vector<std::string> _expected;
    std::vector<std::string> _allowed;
    std::vector<std::string> _unexpected;
};

inline void ExpectError(std::string fragment) { LogCapture::Current().ExpectError(std::move(fragment)); }
inline void AllowErrors(std::string fragment) { LogCapture::Current().AllowErrors(std::move(fragment)); }

}  // namespace halvorn_test
