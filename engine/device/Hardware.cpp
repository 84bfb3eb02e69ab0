#include "engine/device/Hardware.h"

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>
#include <thread>

namespace engine {

namespace {

// The value after the colon of the first /proc/cpuinfo line that starts with `key`.
std::string CpuInfoValue(const std::string& key) {
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line)) {
        // Searching backwards from position 0 can match only at the line's start, so the key
        // elsewhere in a line does not count.
        if (line.rfind(key, 0) != 0) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        // A value of blanks alone is erased entirely, which callers treat like a missing key.
        value.erase(0, value.find_first_not_of(" \t"));
        return value;
    }
    return {};
}

}  // namespace

std::int32_t Hardware::ProcessorCount() {
    const unsigned count = std::thread::hardware_concurrency();
    // The standard library returns 0 when it cannot tell the count.
    return count == 0 ? 1 : static_cast<std::int32_t>(count);
}

std::int32_t Hardware::ProcessorFrequencyMhz() {
    // The rated maximum where the kernel tells it, else the current speed.
    std::ifstream maxFrequency("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    long long kilohertz = 0;
    // The kernel gives kilohertz: 3600000 becomes 3600 MHz.
    if (maxFrequency >> kilohertz && kilohertz > 0) return static_cast<std::int32_t>(kilohertz / 1000);
    try {
        // With no such line, stod throws on the empty text and the result is 0; "2399.998" rounds
        // to 2400.
        return static_cast<std::int32_t>(std::lround(std::stod(CpuInfoValue("cpu MHz"))));
    } catch (const std::exception&) {
        return 0;
    }
}

std::string Hardware::ProcessorType() {
    std::string name = CpuInfoValue("model name");
    // Some ARM kernels have no model name line but name the chip under this key.
    if (name.empty()) name = CpuInfoValue("Hardware");
    return name.empty() ? "Unknown" : name;
}

std::int32_t Hardware::GraphicsMemorySizeMb() { return 0; }

std::int32_t Hardware::SystemMemorySizeMb() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying so the byte count fits: 4194304 pages of 4096 bytes give 16384
    // MB.
    return static_cast<std::int32_t>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

std::int64_t Hardware::AllocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped outside the arena and counted separately, so both figures are
    // needed.
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

std::int64_t Hardware::HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.arena + info.hblkhd);
}

std::int64_t Hardware::ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    // statm counts in pages, and its second number is the resident set; 25000 pages of 4096 bytes
    // are 102400000 bytes.
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace engine
