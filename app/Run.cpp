#include <cmath>
#include <memory>

#include "app/CommandLine.h"
#include "app/LevelFlagEntry.h"
#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/input/FrameInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/random/Random.h"
#include "engine/render/Display.h"
#include "engine/scene/SceneLoader.h"
#include "frame/util/GitUtil.h"
#include "match3/levels/FileUtils.h"

namespace app {

namespace {

// The flag's level must ship: the boot would otherwise run for nothing.
bool LevelShips(int level) {
    if (Cobbleton::Core::FileUtils::FileExists(Cobbleton::Core::FileUtils::LevelPath(level))) return true;
    engine::Log::Error("There is no level {0} ({1})", level, Cobbleton::Core::FileUtils::LevelPath(level));
    return false;
}

}  // namespace

int Run(const Options& options) {
    if (!options.contentDir.empty()) engine::Files::SetContentPath(options.contentDir);
    if (!options.dataDir.empty()) engine::Files::SetPersistentDataPath(options.dataDir);

    // A seeded run replays every random draw, a level's candies included.
    if (options.seed) engine::Random::SeedForTests(*options.seed);
    auto& application = engine::Application::Get();
    const bool headless = options.headless || !engine::render::Display::HasScreen();
    // A window runs on the wall clock; headless runs keep the loop's virtual
    // clock, so they are deterministic. A test may keep a window on it too.
    if (!headless && !options.virtualClock) application.SetClock(std::make_unique<engine::RealClock>());
    auto display = engine::render::Display::Open(headless ? engine::render::DisplayMode::Headless
                                                          : engine::render::DisplayMode::Window);
    if (!display) return 1;
    auto audio =
        engine::audio::Audio::Open(headless ? engine::audio::AudioMode::Silent : engine::audio::AudioMode::Device);
    if (!options.inputFile.empty()) {
        auto script = engine::input::ScriptedInput::Load(options.inputFile);
        if (!script) return 2;
        display->Input().SetScript(std::move(script));
    }

    // Once per run, so every log says which build wrote it; a build from
    // sources that are not a git checkout logs the error instead.
    if (const std::string hash = Halvorn::Util::GitUtil::GitHash(); !hash.empty()) engine::Log::Info("Build {0}", hash);

    if (options.level > 0 && !LevelShips(options.level)) return 1;
    // The boot scene holds the lifecycle manager and its step queues.
    std::string error;
    if (!engine::SceneLoader::LoadScene("Boot", &error)) {
        engine::Log::Error("Cannot load the boot scene: {0}", error);
        return 1;
    }
    // The flag's level is entered once start-up has finished.
    std::shared_ptr<LevelFlagEntry::Outcome> levelEntry;
    if (options.level > 0) {
        engine::SceneObject* holder = engine::SceneObject::Create("LevelFlagEntry");
        holder->KeepAcrossSceneLoads();
        auto* entry = holder->AddComponent<LevelFlagEntry>();
        entry->level = options.level;
        levelEntry = entry->outcome;
    }

    long long frames = options.frames;
    if (frames == 0 && options.seconds > 0) frames = static_cast<long long>(std::ceil(options.seconds * 30.0));
    application.Run(frames);

    const bool shot = options.screenshotFile.empty() || display->SaveScreenshot(options.screenshotFile);
    // A run that ends at its frame limit quits like any other, so the quit
    // callbacks (the save among them) run.
    if (!application.QuitRequested()) {
        application.Quit();
        application.RunFrame();
    }
    // NOTE: a headless run is a test or a tool: a start-up that failed or a
    // save that was not written must not end as a success. The reason is the
    // last line. (A window played on through either, as a player would.)
    if (headless) {
        if (const auto failure = application.RunFailure()) {
            engine::Log::Error("Headless run failed: {0}", *failure);
            return 3;
        }
    }
    // The level the flag asked for could not be entered: its error line said why.
    if (levelEntry && *levelEntry == LevelFlagEntry::Outcome::Failed) return 1;
    return shot ? 0 : 1;
}

}  // namespace app
