/*
 * Swaps the client object under the configured root, one frame after the request, and then
 * announces it.
 */
#include "supergame/clients/ClientManager.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/WaitFor.h"
#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<ClientManager>("ClientManager").Field("clientRootName", &ClientManager::clientRootName);
}

namespace {

// The first poll answers false and the second true, which makes a wait last until the next frame.
struct OneFrame {
    mutable int polls = 0;
    bool IsDone() const { return polls++ > 0; }
};

}  // namespace

engine::Task<> ClientManager::setupClient(std::optional<std::string> clientID) {
    if (!clientID || clientID->empty()) throw std::runtime_error("ClientManager: no client to set up");
    OneFrame nextFrame;
    co_await engine::WaitFor(nextFrame);
    engine::SceneObject* root = engine::SceneManager::FindObject(clientRootName);
    // Thrown before the old client is destroyed, so a missing root leaves the client on screen as
    // it was.
    if (!root) throw std::runtime_error("ClientManager: no scene object " + clientRootName);
    if (_client) engine::Destroy(_client.Get());
    _client = engine::SceneObject::Create(*clientID, root);
    clientSetupComplete.Invoke();
}
