// Plays the visual-novel story scripts. Until the story runtime exists this
// holds what the rest of the game relies on: the runtime becomes ready at
// once, a script "starts" when asked (the player keeps which script and its
// state) and ends only when EndScript says so.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/tasks/Task.h"

class StoryPlayer : public engine::Component {
public:
    enum class StoryState : int { JustStarted = 0, IsCompleted = 1 };

    // Raised with the script's name when a story script ends.
    engine::Event<const std::string&> StoryScriptEndedEvent;

    // Completes once the story runtime is ready (here: at once).
    engine::Task<> InitNaninovel();
    // Starts the named script and records its start on the player; completes
    // once the script has started.
    engine::Task<> PlayScript(std::optional<std::string> scriptName);
    // Ends the script that is playing, as the runtime would at its last line.
    void EndScript();

    bool IsReady() const { return _ready; }
    const std::optional<std::string>& PlayingScript() const { return _playing; }
    // Scripts started since creation, in order.
    int ScriptsStarted() const { return _started; }
    // The runtime's audio listener, which the meta game's cameras keep.
    engine::Component* AudioListener() { return this; }

private:
    bool _ready = false;
    std::optional<std::string> _playing;
    int _started = 0;
};
