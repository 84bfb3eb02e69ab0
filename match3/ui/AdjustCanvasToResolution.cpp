/*
 * Chooses the canvas scaler's match value in Awake alone, so a screen size that changes afterwards
 * is not picked up here.
 */
#include "match3/ui/AdjustCanvasToResolution.h"

#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "match3/currency/PuzzleMatchManager.h"

namespace Cobbleton::Game::UI {

void AdjustCanvasToResolution::Awake() {
    auto* scaler = GetObject().GetComponent<engine::ui::CanvasScaler>();
    auto* manager = Common::PuzzleMatchManager::instance();
    // The puzzle manager and its configuration have to exist before this Awake runs; otherwise the
    // scaler keeps the match it already has.
    if (!scaler || !manager || !manager->gameConfig) {
        engine::Log::Warning("{0} needs a canvas scaler and the puzzle configuration", ToString());
        return;
    }
    const Common::GameConfiguration& config = *manager->gameConfig;
    // Written first so that a screen without an override still gets a value.
    scaler->matchWidthOrHeight = config.defaultCanvasScalingMatch;
    if (const auto* match =
            config.FindResolutionOverride(engine::render::Screen::Width(), engine::render::Screen::Height()))
        scaler->matchWidthOrHeight = match->canvasScalingMatch;
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<AdjustCanvasToResolution>("Cobbleton.Game.UI.AdjustCanvasToResolution");
}

}  // namespace Cobbleton::Game::UI
