/*
 * Posts report files from a background thread, oldest first, and removes each one that is
 * accepted. Wake and WaitForRound raise a request counter under the mutex; the thread runs a
 * round, then records which request it has covered and notifies the waiters. The mutex is released
 * during a round, so callers are not held up by the network.
 */
#include "engine/crash/detail/ReportSender.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/crash/detail/ReportFiles.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"

namespace engine::crash::detail {

ReportSender::ReportSender(std::filesystem::path folder, std::string address, std::string apiKey)
    : _folder(std::move(folder)), _address(std::move(address)), _apiKey(std::move(apiKey)) {
    // Started in the body, when the members that Run uses are already constructed.
    _thread = std::thread([this] { Run(); });
}

ReportSender::~ReportSender() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    // Waits for a post in progress; SendAll checks _stopping between files.
    _thread.join();
}

void ReportSender::Wake() {
    {
        std::lock_guard lock(_mutex);
        ++_requested;
    }
    _changed.notify_all();
}

bool ReportSender::WaitForRound(std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    const long wanted = ++_requested;
    _changed.notify_all();
    // A round cut short by a network failure still counts as completed, and stopping also ends the
    // wait with true.
    return _changed.wait_for(lock, timeout, [&] { return _completed >= wanted || _stopping; });
}

void ReportSender::Run() {
    MarkClientThread();
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        // A network failure is retried a minute later even when nothing new comes.
        _changed.wait_for(lock, std::chrono::minutes(1), [&] { return _stopping || _requested > _completed; });
        if (_stopping) break;
        // Taken before sending: if round is 3 and a Wake makes _requested 4 meanwhile, _completed
        // becomes 3 and another round follows at once.
        const long round = _requested;
        lock.unlock();
        SendAll();
        lock.lock();
        _completed = round;
        _changed.notify_all();
    }
}

void ReportSender::SendAll() {
    for (const auto& file : ListReports(_folder)) {
        {
            std::lock_guard lock(_mutex);
            if (_stopping) return;
        }
        const auto body = Files::ReadAll(file);
        if (!body) continue;
        const auto response = Http::PostBlocking(_address, *body, "application/json", {{kApiKeyHeader, _apiKey}});
        if (response.IsSuccess()) {
            Files::Delete(file);
        } else if (response.networkError) {
            Log::Warning("Crash reports could not be sent ({0}); they are kept for later.", response.error);
            // The remaining files would meet the same network, so the round ends and they stay in
            // place.
            return;
        } else {
            const auto rejected = _folder / "rejected";
            std::error_code error;
            std::filesystem::create_directories(rejected, error);
            std::filesystem::rename(file, rejected / file.filename(), error);
            // Also covers a folder that could not be created, as the rename then fails. Left in
            // place, the refused report would be posted again every round.
            if (error) Files::Delete(file);
            Log::Warning("The crash report {0} was refused ({1}); it is set aside.", file.filename().string(),
                         response.error);
        }
    }
}

}  // namespace engine::crash::detail
