/*
 * Tracks which story script is playing and mirrors its start and end onto the player when there is
 * one. PlayScript stores the name and EndScript takes it out again and raises the event.
 */
#include "story/StoryPlayer.h"

#include "data/player/Player.h"
#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<StoryPlayer>("StoryPlayer"); }

engine::Task<> StoryPlayer::InitNaninovel() {
    _ready = true;
    co_return;
}

engine::Task<> StoryPlayer::PlayScript(std::optional<std::string> scriptName) {
    _playing = std::move(scriptName);
    ++_started;
    if (Player::instance) {
        Player::instance->lastPlayedNaninovelScriptName = _playing;
        Player::instance->lastPlayedNaninovelStoryState = StoryState::JustStarted;
    }
    co_return;
}

void StoryPlayer::EndScript() {
    // A script started without a name stops here, so its end raises no event.
    if (!_playing) return;
    // The name is cleared before the event is raised, so a handler can start the next script
    // without having it wiped afterwards.
    const std::string ended = *std::exchange(_playing, std::nullopt);
    if (Player::instance) Player::instance->lastPlayedNaninovelStoryState = StoryState::IsCompleted;
    StoryScriptEndedEvent.Invoke(ended);
}
