/*
 * Waits, frame by frame, until the meta game can hand over to a level, then makes one attempt to
 * enter it. Each update runs the same gates in order: start-up, player, terms menu, lives and
 * level. An unmet start-up or terms gate normally means trying again next frame, while the others
 * end the wait through Fail. The shared outcome leaves Waiting once, and later updates then do
 * nothing.
 */
#include "app/LevelFlagEntry.h"

#include "data/player/Player.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "frame/AppInterface.h"
#include "frame/lifecycle/LifeCycleManager.h"
#include "frame/menus/AppMenuManager.h"
#include "frame/menus/TermsOfServiceMenu.h"
#include "frame/steps/ExecutionStepQueue.h"
#include "match3/GameSwitchManager.h"

namespace app {

namespace {

using Halvorn::Util::ExecutionStepQueueState;

bool StartupFinished() {
    if (!Halvorn::Util::LifeCycleManager::DoesInstanceExist()) return false;
    // Instance() is reached only after the existence check above; a queue that is not there yet
    // counts as unfinished.
    const auto* queue = Halvorn::Util::LifeCycleManager::Instance()->StartupStepQueue.Get();
    return queue && queue->CurrentState() == ExecutionStepQueueState::Finished;
}

// Until the terms are accepted their menu lies over whatever is shown; it
// stays on the stack while it hides.
bool TermsMenuInTheWay() {
    if (!TermsOfServiceMenu::HasAcceptedTermsOfService()) return true;
    const AppMenuManager* menus =
        AppInterface::DoesInstanceExist() ? AppInterface::Instance()->AppMenuManager.Get() : nullptr;
    if (!menus) return false;
    // The whole stack is searched, not just its top, since the terms menu may lie beneath another
    // one.
    for (Halvorn::UI::IMenu* menu : menus->MenuStack())
        if (dynamic_cast<TermsOfServiceMenu*>(menu)) return true;
    return false;
}

}  // namespace

void LevelFlagEntry::Update() {
    if (*outcome != Outcome::Waiting) return;
    if (!StartupFinished()) {
        // A start-up step that failed leaves the queue unfinished for good.
        if (const auto failure = engine::Application::Get().RunFailure()) return Fail(failure->c_str());
        // Equality, not >=, logs this once, on the 300th waiting frame, while the wait itself goes
        // on.
        if (++_framesWaited == kFramesBeforeTellingAboutStartup)
            engine::Log::Info("Level {0} still waits for start-up to finish", level);
        return;
    }
    if (!Player::instance) return Fail("there is no player");
    if (TermsMenuInTheWay()) {
        if (!_toldAboutTerms) engine::Log::Info("Level {0} opens once the terms of service are accepted", level);
        _toldAboutTerms = true;
        return;
    }
    Player& player = *Player::instance;
    if (player.inventory.Lives() <= 0) return Fail("the player has no lives");
    if (!GameSwitchManager::HasLevelToPlay(level)) return Fail("the level does not ship");

    // The switch enters the level it would offer next: made level N, as a
    // lost level is offered again.
    const auto previousLevel = player.lastPlayedMatch3Level;
    // Both fields are kept so that a refused switch can put the player back exactly as before;
    // they must be set before TransitGame is called.
    const auto previousState = player.lastPlayedMatch3LevelState;
    player.lastPlayedMatch3Level = level;
    player.lastPlayedMatch3LevelState = GameSwitchManager::LevelState::InProgress;
    if (!GameSwitchManager::instance().TransitGame(GameSwitchManager::TransitType::TransitFromSupergameToMatch3)) {
        player.lastPlayedMatch3Level = previousLevel;
        player.lastPlayedMatch3LevelState = previousState;
        return Fail("the meta game's switch refused it");
    }
    engine::Log::Info("Level {0} entered from the meta game", level);
    *outcome = Outcome::Entered;
}

// Setting the outcome stops further attempts in the frames that may still run before the quit
// takes effect, and lets the run return a failing exit code.
void LevelFlagEntry::Fail(const char* reason) {
    engine::Log::Error("Cannot open level {0}: {1}", level, reason);
    *outcome = Outcome::Failed;
    engine::Application::Get().Quit();
}

}  // namespace app
