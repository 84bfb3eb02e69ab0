#include <cmath>
#include <memory>

#include "app/CommandLine.h"
#include "engine/audio/Audio.h"
#include "engine/input/FrameInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/random/Random.h"
#include "engine/render/Display.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"
#include "frame/util/GitUtil.h"
#include "match3/currency/PuzzleMatchManager.h"
#include "match3/levels/FileUtils.h"

namespace app {

namespace {

// A level scene on its own, entered the way the meta game enters it: the
// puzzle manager knows the level, then the scene loads over it.
bool OpenLevel(int level) {
    if (!Cobbleton::Core::FileUtils::FileExists(Cobbleton::Core::FileUtils::LevelPath(level))) {
        engine::Log::Error("There is no level {0} ({1})", level, Cobbleton::Core::FileUtils::LevelPath(level));
        return false;
    }
    const engine::Template* managers = engine::Templates::Load("templates/Match3/Match3Managers");
    engine::SceneObject* placed = managers ? engine::Instantiate(*managers) : nullptr;
    auto* manager = placed ? placed->GetComponent<Cobbleton::Game::Common::PuzzleMatchManager>() : nullptr;
    if (!manager) {
        engine::Log::Error("Cannot make the puzzle manager for level {0}", level);
        return false;
    }
    manager->lastSelectedLevel = level;
    // The frame rate the start-up's configuration sets before any level is shown.
    engine::Application::Get().SetTargetFrameRate(30);
    std::string error;
    if (!engine::SceneLoader::LoadScene("GameScene", &error)) {
        engine::Log::Error("Cannot load the level scene: {0}", error);
        return false;
    }
    return true;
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
    // clock, so they are deterministic.
    if (!headless) application.SetClock(std::make_unique<engine::RealClock>());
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

    // The boot scene holds the lifecycle manager and its step queues.
    std::string error;
    if (options.level > 0) {
        if (!OpenLevel(options.level)) return 1;
    } else if (!engine::SceneLoader::LoadScene("Boot", &error)) {
        engine::Log::Error("Cannot load the boot scene: {0}", error);
        return 1;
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
    return shot ? 0 : 1;
}

}  // namespace app
