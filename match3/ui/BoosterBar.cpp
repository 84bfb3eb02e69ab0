/*
 * Walks a fixed table of tools and buttons when a level's data arrives, giving each offered tool's
 * button its stored stock and deactivating the rest.
 */
#include "match3/ui/BoosterBar.h"

#include "engine/types/TypeRegistry.h"
#include "match3/levels/Level.h"
#include "match3/ui/BuyBoosterButton.h"

namespace Cobbleton::Game::UI {

using Common::ToolType;

void BoosterBar::SetData(const Common::Level& level) {
    // The tool comes from this table, not from the button's own toolType, which a press uses; the
    // two have to agree or the number shown belongs to another booster.
    const std::pair<ToolType, BuyBoosterButton*> buttons[] = {{ToolType::Lollipop, button1.Get()},
                                                              {ToolType::Bomb, button2.Get()},
                                                              {ToolType::Switch, button3.Get()},
                                                              {ToolType::ColorBomb, button4.Get()}};
    for (const auto& [tool, button] : buttons) {
        if (!button) continue;
        const auto offered = level.availableBoosters.find(tool);
        // A tool missing from the map counts the same as one mapped to false.
        if (offered != level.availableBoosters.end() && offered->second)
            button->UpdateAmount(BoosterStock(tool));
        else
            button->GetObject().SetActive(false);
    }
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<BoosterBar>("Cobbleton.Game.UI.BoosterBar")
        .Field("button1", &BoosterBar::button1)
        .Field("button2", &BoosterBar::button2)
        .Field("button3", &BoosterBar::button3)
        .Field("button4", &BoosterBar::button4);
}

}  // namespace Cobbleton::Game::UI
