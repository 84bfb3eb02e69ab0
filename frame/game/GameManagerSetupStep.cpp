#include "frame/game/GameManagerSetupStep.h"

#include <stdexcept>
#include <string>

#include "data/player/Player.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "frame/game/GameManager.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<GameManagerSetupStep, Halvorn::Util::ExecutionStep>("GameManagerSetupStep")
        .Field("GameManagerTemplate", &GameManagerSetupStep::GameManagerTemplate);
}

namespace {

// "cash 500, star 0, gem 0, lives 5", in the inventory's own order.
std::string DescribeCurrencies(const Inventory& inventory) {
    std::string text;
    for (const auto& [id, quantity] : inventory) {
        if (!text.empty()) text += ", ";
        text += id + " " + std::to_string(quantity);
    }
    return text.empty() ? "none" : text;
}

}  // namespace

// A failure throws, as the save step's do: the queue records the step as
// failed, and no later step may run without a player.
void GameManagerSetupStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    // Made here, with its "not allowed" line, when the configuration step has not run yet.
    AppInterface& app = *AppInterface::Instance();
    const engine::Template* source = GameManagerTemplate.Load();
    if (!source)
        throw std::runtime_error("GameManagerSetupStep: the game manager template '" + GameManagerTemplate.path +
                                 "' could not be loaded");
    engine::SceneObject* object = engine::Instantiate(*source, &app.GetObject());
    if (!object) throw std::runtime_error("GameManagerSetupStep: the game manager template could not be placed");
    object->SetName("GameManager");
    GameManager* manager = object->GetComponentInChildren<GameManager>(engine::Inactive::Include);
    if (!manager)
        throw std::runtime_error("GameManagerSetupStep: the template '" + GameManagerTemplate.path +
                                 "' has no GameManager");
    app.GameManager = manager;
    if (Player::instance) engine::Log::Info("Player currencies: {0}.", DescribeCurrencies(Player::instance->inventory));
}
