// The command line of the game: the run mode, its limits and the folders.
#pragma once

#include <optional>
#include <string>

namespace app {

// The longest --seconds taken: about eleven and a half days of frames.
inline constexpr double kMaxSeconds = 1'000'000;

struct Options {
    bool headless = false;
    long long frames = 0;  // 0: no limit
    double seconds = 0;    // 0: no limit
    std::string dataDir;
    std::string contentDir;
    std::string inputFile;
    std::string screenshotFile;
    int level = 0;                           // developer flag: boot, then enter this puzzle level through the meta game
    std::optional<unsigned long long> seed;  // test flag: the random draws of the whole run follow it
    // Test flag: a window runs on the virtual clock as headless runs do, so a
    // scripted input replays there frame for frame.
    bool virtualClock = false;
    bool showHelp = false;
};

std::optional<Options> ParseCommandLine(int argc, char** argv, std::string& error);
std::string Usage();
// Boots and runs the game; the process exit code.
int Run(const Options& options);

}  // namespace app
