#include "match3/ui/GameUi.h"

#include "engine/types/TypeRegistry.h"
#include "match3/ui/BoosterBar.h"

namespace Cobbleton::Game::Common {

void GameUi::SetLimitType(LimitType type) {
    if (limitTitleText) limitTitleText->text = type == LimitType::Time ? "TIME" : "MOVES";
    if (type == LimitType::Time && limitText) limitText->fontSize = 110;
}

void GameUi::SetLimit(int amount) { SetLimit(std::to_string(amount)); }

void GameUi::SetLimit(const std::string& text) {
    if (limitText) limitText->text = text;
}

void GameUi::SetGoals(const std::vector<std::unique_ptr<Goal>>&, bool) {}

void GameUi::UpdateGoals(const GameState&) {}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<GameUi>("Cobbleton.Game.Common.GameUi")
        .Field("limitTitleText", &GameUi::limitTitleText)
        .Field("limitText", &GameUi::limitText);
    engine::RegisterComponent<UI::BoosterBar>("Cobbleton.Game.UI.BoosterBar");
}

}  // namespace Cobbleton::Game::Common
