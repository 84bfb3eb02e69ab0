/*
 * Handles the two answers to the leave question: resuming logs the choice and closes the popup,
 * while leaving logs it, removes a life and only then starts the transition found on the popup's
 * own object.
 */
#include "match3/popups/ExitGamePopup.h"

#include "match3/SceneTransition.h"
#include "match3/currency/LivesSystem.h"
#include "match3/popups/detail/PopupHelpers.h"

namespace Cobbleton::Game::Popups {

using Logging = Common::EventLogger::Match3LoggingEvent;

void ExitGamePopup::CloseAndResume() {
    detail::Log(Logging::ConfirmQuitReturn, detail::LevelScene(*this));
    Close();
}

void ExitGamePopup::Exit() {
    detail::Log(Logging::Quit, detail::LevelScene(*this));
    if (auto* manager = Common::PuzzleMatchManager::instance(); manager && manager->livesSystem)
        manager->livesSystem->RemoveLife();
    if (auto* transition = GetObject().GetComponent<Core::SceneTransition>()) transition->PerformTransition();
}

}  // namespace Cobbleton::Game::Popups
