// The level HUD as the board talks to it. So far it shows the limit's title
// and value; the goal elements and their refresh, the tap-to-skip label and
// the compliments come with the HUD itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "match3/board/GameState.h"
#include "match3/levels/Goal.h"
#include "match3/levels/LevelEnums.h"

namespace Cobbleton::Game::Common {

class GameUi : public engine::Component {
public:
    engine::Ref<engine::ui::Text> limitTitleText;
    engine::Ref<engine::ui::Text> limitText;

    void SetLimitType(LimitType type);
    void SetLimit(int amount);
    void SetLimit(const std::string& text);
    void SetGoals(const std::vector<std::unique_ptr<Goal>>& goals, bool scaleImages);
    void UpdateGoals(const GameState& state);
};

}  // namespace Cobbleton::Game::Common
