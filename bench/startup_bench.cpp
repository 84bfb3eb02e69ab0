// Headless start-up through the whole boot scene (configuration, crash
// reporting, loading screen, save, menus and terms, managers, main and puzzle
// scenes, parameters, tutorial, location, client, analytics session), beside
// an empty boot of the engine (a scene of one empty object), for a first
// launch on an empty data folder and for a returning player whose data folder
// a first run that quit left behind (put back before every run, so each boot
// sees the same files).
//
// Two measures of each; the goal (start-up at most 2 times the empty boot) is
// the first's, the game's own start as a player sees it:
// - The game's own process, from its start to the start-up run's "Finished"
//   log line, beside the same program booting a content folder whose boot
//   scene is one empty object, from its start to its exit after one frame.
//   This holds what only a fresh process pays (loading the libraries, the
//   first read of every template and asset, the catalogue).
// - In this process, from an engine reset to the start-up run's Finished,
//   beside the same reset and display with the empty scene and one frame.
//   Templates and the catalogue are warm here, so this isolates the steps'
//   own work (a figure to watch, not the goal).
// Every clock stops at its end point; the teardown and the background writes
// the run handed over (the queue file's fsyncs) are outside the timed part.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BootHarness.h"
#include "bench/RatioReporter.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path ReturningPlayerFolder() { return bench_boot::DataFolder().string() + "-returning"; }

// An empty data folder, and no identifier the device remembers from it.
void ClearDataFolder() {
    std::error_code ignored;
    fs::remove_all(bench_boot::DataFolder(), ignored);
    engine::Device::ResetOverrides();
}

// The data folder as a first run left it, kept aside for the returning player's runs.
bool KeepAsReturningPlayer() {
    std::error_code error;
    fs::remove_all(ReturningPlayerFolder(), error);
    fs::copy(bench_boot::DataFolder(), ReturningPlayerFolder(), fs::copy_options::recursive, error);
    return !error;
}

bool PutBackReturningPlayer() {
    ClearDataFolder();
    std::error_code error;
    fs::copy(ReturningPlayerFolder(), bench_boot::DataFolder(), fs::copy_options::recursive, error);
    return !error;
}

// A first run that quits, as a player closing the game does: its save, device
// identifier and analytics queue are what a returning player's boot reads.
bool MakeReturningPlayerFolder() {
    ClearDataFolder();
    auto display = bench_boot::Open(true);
    if (!display) return false;
    for (int frame = 0; frame < 10000 && !bench_boot::StartupFinished(); ++frame) engine::Application::Get().RunFrame();
    const bool finished = bench_boot::StartupFinished();
    engine::Application::Get().Quit();
    engine::Application::Get().RunFrame();
    bench_boot::Close(display);
    return finished && KeepAsReturningPlayer();
}

void BM_EmptyBoot(benchmark::State& state) {
    for (auto _ : state) {
        ClearDataFolder();
        const auto start = Clock::now();
        auto display = bench_boot::Open(false);
        if (!display) {
            state.SkipWithError("the headless display did not start");
            return;
        }
        engine::Application::Get().RunFrame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        bench_boot::Close(display);
    }
}
BENCHMARK(BM_EmptyBoot)->UseManualTime()->Unit(benchmark::kMillisecond);

// One boot to Finished on the data folder as `prepare` leaves it.
template <class Prepare>
void BootToFinished(benchmark::State& state, Prepare prepare) {
    long long frames = 0;
    for (auto _ : state) {
        if (!prepare()) {
            state.SkipWithError("the data folder could not be prepared");
            return;
        }
        const auto start = Clock::now();
        auto display = bench_boot::Open(true);
        if (!display) {
            state.SkipWithError("the headless display or the boot scene did not start");
            return;
        }
        int frame = 0;
        for (; frame < 10000 && !bench_boot::StartupFinished(); ++frame) engine::Application::Get().RunFrame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        const bool finished = bench_boot::StartupFinished();
        frames += frame;
        bench_boot::Close(display);
        if (!finished) {
            state.SkipWithError("start-up did not finish");
            return;
        }
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

void BM_FirstLaunchToFinished(benchmark::State& state) {
    BootToFinished(state, [] {
        ClearDataFolder();
        return true;
    });
}
BENCHMARK(BM_FirstLaunchToFinished)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReturningPlayerToFinished(benchmark::State& state) {
    if (!MakeReturningPlayerFolder()) {
        state.SkipWithError("the first run that leaves a returning player's folder did not finish");
        return;
    }
    BootToFinished(state, PutBackReturningPlayer);
}
BENCHMARK(BM_ReturningPlayerToFinished)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- the game's own process ----------------------------------------------------

constexpr std::string_view kStartupFinished = "Queue StartupQueue run \"startup\": Finished";

fs::path EmptyContentFolder() { return bench_boot::DataFolder().string() + "-empty-content"; }

bool MakeEmptyContentFolder() {
    std::error_code error;
    fs::create_directories(EmptyContentFolder() / "scenes", error);
    std::ofstream(EmptyContentFolder() / "scenes" / "Boot.json") << R"({"name": "Empty"})";
    return !error && fs::exists(EmptyContentFolder() / "scenes" / "Boot.json");
}

// The game started headless, its log lines (standard error) coming through a pipe.
class GameProcess {
public:
    GameProcess(const fs::path& content, const fs::path& data, int frames) {
        int ends[2];
        if (::pipe(ends) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addclose(&actions, ends[1]);
        std::vector<std::string> words = {HALVORN_GAME_BINARY, "--headless",     "--frames",   std::to_string(frames),
                                          "--content-dir",     content.string(), "--data-dir", data.string()};
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, HALVORN_GAME_BINARY, &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        _log = ends[0];
    }
    ~GameProcess() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            int status = 0;
            ::waitpid(_pid, &status, 0);
        }
        if (_log >= 0) ::close(_log);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return _pid > 0 && _log >= 0; }
    // Reads the log until a line holds `text` (true) or the process closes it (false).
    bool WaitForLine(std::string_view text) {
        char chunk[4096];
        for (;;) {
            if (const auto end = _seen.find('\n'); end != std::string::npos) {
                const bool hit = std::string_view(_seen).substr(0, end).find(text) != std::string_view::npos;
                _seen.erase(0, end + 1);
                if (hit) return true;
                continue;
            }
            const ssize_t got = ::read(_log, chunk, sizeof chunk);
            if (got <= 0) return false;
            _seen.append(chunk, static_cast<std::size_t>(got));
        }
    }
    // Reads the log to its end, then waits for the exit: true for a clean one.
    bool WaitForExit() {
        char chunk[4096];
        while (::read(_log, chunk, sizeof chunk) > 0) {
        }
        int status = 0;
        const bool exited = ::waitpid(_pid, &status, 0) == _pid;
        _pid = -1;
        return exited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t _pid = -1;
    int _log = -1;
    std::string _seen;
};

void BM_GameProcessEmptyBoot(benchmark::State& state) {
    if (!MakeEmptyContentFolder()) {
        state.SkipWithError("the empty content folder could not be made");
        return;
    }
    for (auto _ : state) {
        ClearDataFolder();
        const auto start = Clock::now();
        GameProcess game(EmptyContentFolder(), bench_boot::DataFolder(), 1);
        const bool clean = game.Started() && game.WaitForExit();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!clean) {
            state.SkipWithError("the game did not boot the empty scene and exit cleanly");
            return;
        }
    }
}
BENCHMARK(BM_GameProcessEmptyBoot)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

// The game's process to its start-up Finished on the data folder as `prepare` leaves it.
template <class Prepare>
void GameProcessToFinished(benchmark::State& state, Prepare prepare) {
    for (auto _ : state) {
        if (!prepare()) {
            state.SkipWithError("the data folder could not be prepared");
            return;
        }
        const auto start = Clock::now();
        GameProcess game(HALVORN_SOURCE_DIR "/content", bench_boot::DataFolder(), 10000);
        const bool finished = game.Started() && game.WaitForLine(kStartupFinished);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!finished) {
            state.SkipWithError("the game's start-up did not finish");
            return;
        }
    }
}

void BM_GameProcessFirstLaunch(benchmark::State& state) {
    GameProcessToFinished(state, [] {
        ClearDataFolder();
        return true;
    });
}
BENCHMARK(BM_GameProcessFirstLaunch)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

void BM_GameProcessReturningPlayer(benchmark::State& state) {
    // A first run that quits after its start-up leaves the returning player's folder.
    ClearDataFolder();
    {
        GameProcess first(HALVORN_SOURCE_DIR "/content", bench_boot::DataFolder(), 30);
        if (!first.Started() || !first.WaitForExit()) {
            state.SkipWithError("the first run that leaves a returning player's folder failed");
            return;
        }
    }
    if (!KeepAsReturningPlayer()) {
        state.SkipWithError("the returning player's folder could not be kept");
        return;
    }
    GameProcessToFinished(state, PutBackReturningPlayer);
}
BENCHMARK(BM_GameProcessReturningPlayer)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    halvorn_bench::RatioReporter reporter(
        {{"BM_GameProcessFirstLaunch", "BM_GameProcessEmptyBoot",
          "game process, first launch to start-up Finished / empty boot (goal at most 2x)"},
         {"BM_GameProcessReturningPlayer", "BM_GameProcessEmptyBoot",
          "game process, returning player to start-up Finished / empty boot (goal at most 2x)"},
         {"BM_FirstLaunchToFinished", "BM_EmptyBoot",
          "in process, first launch to start-up Finished / empty boot (the steps' own work)"},
         {"BM_ReturningPlayerToFinished", "BM_EmptyBoot",
          "in process, returning player to start-up Finished / empty boot (the steps' own work)"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench_boot::RemoveDataFolder();
    std::error_code ignored;
    fs::remove_all(ReturningPlayerFolder(), ignored);
    fs::remove_all(EmptyContentFolder(), ignored);
    return 0;
}
