// Brings the client of the meta game on screen. Until the clients' own
// templates and characters arrive with the supergame, a client is a plain
// object named after its id under the scene object "ClientRoot".
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "engine/tasks/Task.h"

class ClientManager : public engine::Component {
public:
    // Scene data: the scene object that holds the client shown.
    std::string clientRootName = "ClientRoot";

    // Raised at the end of each client set-up.
    engine::Event<> clientSetupComplete;

    // Removes the previous client, places the new one on the next frame and
    // raises clientSetupComplete. A client without an id, or a missing
    // "ClientRoot", faults the task.
    engine::Task<> setupClient(std::optional<std::string> clientID);

    // The client shown; null before the first set-up.
    engine::SceneObject* CurrentClient() const { return _client.Get(); }

private:
    engine::Ref<engine::SceneObject> _client;
};
