/*
 * Redraws the level number on every update and decides what a press does from the same
 * PotentialLevel and HasLevelToPlay checks. hasAnActiveAlert spans the time from opening the alert
 * to its callback, so presses in between do not stack a second one.
 */
#include "match3/PlayMatch3Button.h"

#include <string>

#include "data/player/Player.h"
#include "engine/core/SceneObject.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Methods.h"
#include "frame/AppInterface.h"
#include "frame/menus/AppMenuManager.h"
#include "match3/GameSwitchManager.h"

namespace {

AppMenuManager* Menus() {
    return AppInterface::DoesInstanceExist() ? AppInterface::Instance()->AppMenuManager.Get() : nullptr;
}

}  // namespace

void PlayMatch3Button::Update() {
    const int level = GameSwitchManager::instance().PotentialLevel();
    if (levelField) levelField->text = std::to_string(level);
    if (playButton && !GameSwitchManager::HasLevelToPlay(level))
        if (auto* image = playButton->GetObject().GetComponent<engine::ui::Image>())
            image->color = {0.5f, 0.5f, 0.5f, 1.0f};
}

void PlayMatch3Button::PlayPressed() {
    GameSwitchManager& games = GameSwitchManager::instance();
    AppMenuManager* menus = Menus();
    // With the alert up and no level left, a press also comes this way; TransitGame then refuses
    // for want of a level file.
    if (GameSwitchManager::HasLevelToPlay(games.PotentialLevel()) || hasAnActiveAlert) {
        // At zero lives the switch below is refused as well, so entering the level takes another
        // press after the refill.
        if (menus && Player::instance && Player::instance->inventory.Lives() == 0) menus->ShowRefillLivesMenu();
        games.TransitGame(GameSwitchManager::TransitType::TransitFromSupergameToMatch3);
        return;
    }
    // Only the alert's callback clears the flag, so it must not be set when no alert can be shown.
    if (!menus) return;
    hasAnActiveAlert = true;
    menus->ShowAlertMessage("", "You have played all levels! Please check back later for more!",
                            [self = engine::Ref<PlayMatch3Button>(this)] {
                                // The button may be gone by the time the alert is answered.
                                if (self) self->hasAnActiveAlert = false;
                            });
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<PlayMatch3Button>("PlayMatch3Button")
        .Field("levelField", &PlayMatch3Button::levelField)
        .Field("playButton", &PlayMatch3Button::playButton);
    engine::ui::RegisterMethods<PlayMatch3Button>().Method("PlayPressed", &PlayMatch3Button::PlayPressed);
}
