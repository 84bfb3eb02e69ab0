// The pause menu of a level: sound and music switches and the way out. While
// it shows, the scene's "SettingsButton" is lifted above it; it goes back to
// the HUD whenever the popup closes, however it closes.
#pragma once

#include "match3/popups/AnimatedButton.h"
#include "match3/popups/Popup.h"

namespace Cobbleton::Game::Popups {

class InGameSettingsPopup : public Core::Popup {
public:
    engine::Ref<Core::AnimatedButton> soundButton;
    engine::Ref<Core::AnimatedButton> musicButton;

    bool ValidForAndroidBackButton() const override { return true; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Sound();
    void Music();
    void Exit();

private:
    void RestoreSettingsButton();
    bool _liftedSettingsButton = false;
};

}  // namespace Cobbleton::Game::Popups
