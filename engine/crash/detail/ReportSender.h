// Posts the report files of a folder to the report address, one request per
// file with the key in a request header. A report that arrived is deleted; a
// network failure keeps it for the next round (the next report or a minute
// later); an error status means the service will not take it, and it is set
// aside under "rejected" so that it is not posted again and again.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace engine::crash::detail {

class ReportSender {
public:
    ReportSender(std::filesystem::path folder, std::string address, std::string apiKey);
    ~ReportSender();
    ReportSender(const ReportSender&) = delete;
    ReportSender& operator=(const ReportSender&) = delete;

    void Wake();
    // Wakes the sender and waits until it has gone through the folder once.
    bool WaitForRound(std::chrono::milliseconds timeout);

private:
    void Run();
    void SendAll();

    std::filesystem::path _folder;
    std::string _address;
    std::string _apiKey;
    std::mutex _mutex;
    std::condition_variable _changed;
    long _requested = 0;
    long _completed = 0;
    bool _stopping = false;
    std::thread _thread;
};

// The request header that carries the key.
inline constexpr const char* kApiKeyHeader = "Crash-Api-Key";

}  // namespace engine::crash::detail
