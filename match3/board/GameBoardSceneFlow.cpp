// The board's side of the level scene's calls that belong to the input rules:
// normal play and the boosters. Until those rules stand here, input does
// nothing.
#include "match3/board/GameBoard.h"

namespace Cobbleton::Game::Common {

void GameBoard::HandleInput() {}
void GameBoard::HandleSwitchBoosterInput(UI::BuyBoosterButton*) {}
void GameBoard::HandleBoosterInput(UI::BuyBoosterButton*) {}
void GameBoard::OnBoosterModeEnabled() { StopHint(); }
void GameBoard::OnBoosterModeDisabled() {}
void GameBoard::EndCurrentTutorialStepIfExists() {}

}  // namespace Cobbleton::Game::Common
