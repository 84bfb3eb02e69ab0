/*
 * Runs the pause menu: it lifts the scene's settings button while open, toggles sound and music,
 * and leaves the level. Start lifts the button and sets a flag, and RestoreSettingsButton uses
 * that flag to put the button back only once, although the close event, destruction and Exit all
 * call it. Exit goes through a confirmation popup only when a move has been made.
 */
#include "match3/popups/InGameSettingsPopup.h"

#include "engine/io/Prefs.h"
#include "engine/scene/Scene.h"
#include "match3/SceneTransition.h"
#include "match3/board/GameBoard.h"
#include "match3/popups/ExitGamePopup.h"
#include "match3/popups/SpriteSwapper.h"
#include "match3/popups/detail/PopupHelpers.h"

namespace Cobbleton::Game::Popups {

using Logging = Common::EventLogger::Match3LoggingEvent;

namespace {

engine::SceneObject* Find(const char* name) { return engine::SceneManager::FindObject(name); }

}  // namespace

void InGameSettingsPopup::Awake() {
    Popup::Awake();
    // Close fires this event before the close animation, so the button returns at once instead of
    // waiting for the popup to be destroyed.
    onClose.Add([this] { RestoreSettingsButton(); });
}

void InGameSettingsPopup::Start() {
    Popup::Start();
    if (soundButton)
        if (auto* swapper = soundButton->GetObject().GetComponent<Core::SpriteSwapper>())
            swapper->SetEnabled(engine::Prefs::GetInt("sound_enabled") == 1);
    engine::SceneObject* button = Find("SettingsButton");
    engine::SceneObject* canvas = Find("Canvas");
    if (!button || !canvas) return;
    // Lifted above the popup, so the pause control still shows and closes it.
    button->SetParent(canvas, false);
    // The child count already includes the button just moved in: 4 children give index 3, the last
    // place.
    button->SetSiblingIndex(static_cast<int>(canvas->ChildCount()) - 1);
    // Set only after a real lift, so that restoring never moves a button this popup left alone.
    _liftedSettingsButton = true;
}

// Covers a popup destroyed without Close having run.
void InGameSettingsPopup::OnDestroy() { RestoreSettingsButton(); }

void InGameSettingsPopup::RestoreSettingsButton() {
    if (!_liftedSettingsButton) return;
    // Cleared first, so the later calls from the close event or OnDestroy do nothing.
    _liftedSettingsButton = false;
    engine::SceneObject* button = Find("SettingsButton");
    engine::SceneObject* hud = Find("GameUICanvas");
    if (!button || !hud) return;
    button->SetParent(hud, true);
    button->SetSiblingIndex(static_cast<int>(hud->ChildCount()) - 1);
}

void InGameSettingsPopup::Sound() {
    if (auto* sound = Core::SoundManager::instance()) sound->ToggleSound();
    // Read after the toggle, so the logged event names the new setting, even when there was no
    // sound manager to toggle.
    const bool on = Core::SoundManager::IsSoundEnabled();
    detail::Log(on ? Logging::SettingsSoundOn : Logging::SettingsSoundOff, detail::LevelScene(*this));
}

void InGameSettingsPopup::Music() {
    if (auto* sound = Core::SoundManager::instance()) sound->ToggleMusic();
    const bool on = Core::SoundManager::IsMusicEnabled();
    detail::Log(on ? Logging::SettingsMusicOn : Logging::SettingsMusicOff, detail::LevelScene(*this));
}

void InGameSettingsPopup::Exit() {
    RestoreSettingsButton();
    // Looked up before the close, because finding the scene needs this popup; everything after the
    // close works from locals.
    engine::Ref<Scenes::GameScene> scene(detail::LevelScene(*this));
    // NOTE: a plain pointer: a popup without a close animation is destroyed
    // by the close below, and its components stay in memory to the frame's end.
    Core::SceneTransition* transition = GetObject().GetComponent<Core::SceneTransition>();
    if (parentScene) parentScene->CloseCurrentPopup();
    // Without a move, the code below leaves directly and, unlike ExitGamePopup::Exit, makes no
    // call to remove a life.
    if (scene && scene->gameBoard && scene->gameBoard->madeMove) {
        scene->OpenPopup<ExitGamePopup>("Popups/ExitGamePopup",
                                        [scene](ExitGamePopup*) { detail::Log(Logging::ConfirmQuit, scene.Get()); });
        return;
    }
    detail::Log(Logging::Quit, scene.Get());
    if (transition) transition->PerformTransition();
}

}  // namespace Cobbleton::Game::Popups
