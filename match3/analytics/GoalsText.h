// The goals of a level as one line of text for analytics: "{Red: 20, Honey: 10, }".
// Every goal after the first is preceded by ", " even when it gives no entry
// (score and cookie goals give none), so a trailing separator is part of the
// format the event service already receives and must not be tidied away.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Cobbleton::Game::Common {

class Goal;
class GameState;

enum class GoalsTextForm {
    Full,       // each goal's whole amount (1 for the chocolate goal)
    Remaining,  // the amount still missing, never below 0
};

std::string GoalsText(const std::vector<std::unique_ptr<Goal>>& goals, const GameState& state, GoalsTextForm form);

}  // namespace Cobbleton::Game::Common
