// The part of the client that still works when the process is dying. A fatal
// signal handler may not allocate or lock, so everything it writes is kept
// ready as text while the game runs: the report's fixed fields, the context
// and one slot per breadcrumb. The handler appends the raw frames and a copy
// of the memory map, and the file is completed into a report at the next start.
// The terminate handler is not so limited; it hands over to the client.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

namespace engine::crash::detail {

class FatalPath {
public:
    static constexpr int MaxBreadcrumbs = 100;

    // Opens `file` afresh and installs the signal and terminate handlers.
    // `onTerminate` writes the report of an uncaught exception; the abort
    // that follows it stays quiet.
    static bool Install(const std::filesystem::path& file, int breadcrumbCapacity, void (*onTerminate)());
    static void Uninstall();

    // Ready-made JSON texts; called with the client's lock held.
    static void SetHeader(std::string_view json);
    static void SetContext(std::string_view json);
    static void PushBreadcrumb(std::string_view json);
    static void SetSessionCounts(int handled, int unhandled);

    // A report has been written for the crash under way; true for the first caller.
    static bool MarkReported();
};

// What a fatal signal left behind.
struct PartialCrash {
    int signal = 0;
    long long timeMilliseconds = 0;  // Unix time of the crash
    std::string signalName;
    std::uintptr_t faultAddress = 0;
    int handled = 0;
    int unhandled = 0;
    std::vector<std::uintptr_t> frames;
    Json context;
    Json header;
    Json breadcrumbs;
    std::string maps;
};

// nullopt for an empty file (the last run did not crash) or one that cannot be read.
std::optional<PartialCrash> ReadPartialCrash(std::string_view bytes);
// "Segmentation fault", "Aborted", ...
std::string SignalDescription(int signal);

}  // namespace engine::crash::detail
