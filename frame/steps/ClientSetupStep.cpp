/*
 * Brings the saved client through a coroutine, unless the run's metadata marks it as onboarding.
 * StartupExecution starts the coroutine and keeps its task. _completed is set whether the client
 * was set up, skipped or failed with a logged error, but not after cancellation.
 */
#include "frame/steps/ClientSetupStep.h"

#include <exception>
#include <stdexcept>

#include "data/player/Player.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "supergame/clients/ClientManager.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<ClientSetupStep, Halvorn::Util::ExecutionStep>("ClientSetupStep"); }

void ClientSetupStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata* metadata) {
    // The presence of the key decides, not its value; null metadata means no onboarding.
    _setUp = SetUp(metadata && metadata->contains("onboarding"));
}

engine::Task<> ClientSetupStep::SetUp(bool onboarding) {
    try {
        if (!onboarding) {
            ClientManager* clients = AppInterface::Instance()->ClientManager.Get();
            // A missing manager or player becomes an exception, so the handler below logs it and
            // the step still completes.
            if (!clients || !Player::instance)
                throw std::runtime_error("the player and the client manager must be set up first");
            co_await clients->setupClient(Player::instance->currentClientID);
        }
    } catch (const engine::TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Error("ClientSetupStep: the client could not be set up: {0}", error.what());
    }
    _completed.store(true);
}
