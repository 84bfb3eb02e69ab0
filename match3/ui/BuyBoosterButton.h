// One booster button of the HUD: its stock, or a "more" badge when none is
// left. A press with stock arms the booster on the board; with none it opens
// the booster purchase. The stock is a per-device preference per tool.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "match3/levels/LevelEnums.h"

namespace Cobbleton::Game::Scenes {
class GameScene;
}

namespace Cobbleton::Game::UI {

// "num_boosters_0" for the lollipop up to "num_boosters_3" for the colour bomb.
std::string BoosterStockKey(Common::ToolType tool);
// The stored stock of a tool; 0 when nothing was ever stored.
int BoosterStock(Common::ToolType tool);

class BuyBoosterButton : public engine::Component {
public:
    Common::ToolType toolType = Common::ToolType::Lollipop;
    engine::Ref<Scenes::GameScene> gameScene;
    engine::Ref<engine::SceneObject> amountGroup;
    engine::Ref<engine::SceneObject> moreGroup;
    engine::Ref<engine::ui::Text> amountText;

    void OnButtonPressed();
    void UpdateAmount(int amount);
};

}  // namespace Cobbleton::Game::UI
