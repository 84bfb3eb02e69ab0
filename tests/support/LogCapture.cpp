/*
 * Collects the engine's log records through a sink and judges the error lines among them. Begin
 * empties the lists, OnRecord sorts each error into expected, allowed or unexpected as it arrives,
 * and End turns what is left over into problem texts. Expectations and allowances may also be
 * stated after the error came, because both look through the unexpected lines first. One mutex
 * guards all the lists.
 */
#include "halvorn_test/LogCapture.h"

#include <algorithm>

namespace halvorn_test {

LogCapture& LogCapture::Current() {
    static LogCapture capture;
    return capture;
}

// Each call stands for one error line: expecting "disk" twice and logging "disk full" once leaves
// one expectation for End to report.
void LogCapture::ExpectError(std::string fragment) {
    std::lock_guard lock(_mutex);
    // An error that already arrived satisfies the expectation at once.
    auto hit = std::find_if(_unexpected.begin(), _unexpected.end(),
                            [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    if (hit != _unexpected.end()) {
        _unexpected.erase(hit);
        return;
    }
    _expected.push_back(std::move(fragment));
}

void LogCapture::AllowErrors(std::string fragment) {
    std::lock_guard lock(_mutex);
    std::erase_if(_unexpected, [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    // An allowance is not used up by a match, and End does not report one that matched nothing.
    _allowed.push_back(std::move(fragment));
}

std::vector<engine::LogRecord> LogCapture::Records() const {
    std::lock_guard lock(_mutex);
    return _records;
}

std::vector<std::string> LogCapture::Messages(engine::LogLevel level) const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    for (const auto& r : _records)
        if (r.level == level) out.push_back(r.message);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_records.begin(), _records.end(),
                       [&](const engine::LogRecord& r) { return r.message.find(fragment) != std::string::npos; });
}

bool LogCapture::Contains(engine::LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_records.begin(), _records.end(), [&](const engine::LogRecord& r) {
        return r.level == level && r.message.find(fragment) != std::string::npos;
    });
}

// Counts whole messages only, unlike Contains, which accepts a fragment.
int LogCapture::Count(engine::LogLevel level, std::string_view message) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_records.begin(), _records.end(), [&](const engine::LogRecord& r) {
        return r.level == level && r.message == message;
    }));
}

// Forgets only the records; open expectations and unexpected errors stay and still reach End.
void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _records.clear();
}

void LogCapture::Begin() {
    {
        std::lock_guard lock(_mutex);
        _records.clear();
        _expected.clear();
        _allowed.clear();
        _unexpected.clear();
    }
    // The sink is added once and kept from test to test; a second one would store every record
    // twice.
    if (_sink == 0) _sink = engine::Log::AddSink([this](const engine::LogRecord& r) { OnRecord(r); });
}

std::vector<std::string> LogCapture::End() {
    std::lock_guard lock(_mutex);
    std::vector<std::string> problems;
    for (const auto& line : _unexpected) problems.push_back("unexpected error line: " + line);
    for (const auto& fragment : _expected) problems.push_back("expected an error line containing: " + fragment);
    // The records themselves stay readable until the next Begin.
    _expected.clear();
    _allowed.clear();
    _unexpected.clear();
    return problems;
}

void LogCapture::OnRecord(const engine::LogRecord& record) {
    std::lock_guard lock(_mutex);
    _records.push_back(record);
    if (record.level != engine::LogLevel::Error) return;
    auto expected = std::find_if(_expected.begin(), _expected.end(), [&](const std::string& fragment) {
        return record.message.find(fragment) != std::string::npos;
    });
    // Expectations are tried before allowances, so an error that fits both fulfils the expectation
    // and End does not call it missing.
    if (expected != _expected.end()) {
        _expected.erase(expected);
        return;
    }
    const bool allowed = std::any_of(_allowed.begin(), _allowed.end(), [&](const std::string& fragment) {
        return record.message.find(fragment) != std::string::npos;
    });
    if (!allowed) _unexpected.push_back(record.message);
}

}  // namespace halvorn_test
