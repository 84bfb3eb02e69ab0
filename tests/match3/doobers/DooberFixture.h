// A level scene with goals on its HUD, for the goal icons' flights: finds the
// icons in flight and reads where things are on the screen.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "../PieceBoardFixture.h"
#include "match3/doobers/Doober.h"
#include "match3/pools/DooberPool.h"
#include "match3/ui/GameUi.h"
#include "match3/ui/GoalUiElement.h"

namespace match3_test {

class DooberTest : public PieceBoardTest {
protected:
    static std::string CandyGoal(const char* color, int amount) {
        return Goal("CollectCandyGoal",
                    std::string(R"("candyType": ")") + color + R"(", "amount": )" + std::to_string(amount));
    }

    // The doobers out of their pool, in pool order.
    std::vector<Cobbleton::Game::Common::Doober*> Flying() const {
        std::vector<Cobbleton::Game::Common::Doober*> out;
        auto* pool = board->dooberPool->GetGenericDooberPool();
        for (auto* doober : pool->Component::GetObject().GetComponentsInChildren<Cobbleton::Game::Common::Doober>())
            if (doober->GetObject().ActiveSelf()) out.push_back(doober);
        return out;
    }

    Cobbleton::Game::UI::GoalUiElement& Element(std::size_t i) const { return *board->gameUi->goalUiElements[i]; }
    std::string Shown(std::size_t i) const { return Element(i).amountText->text; }

    static float Distance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

    Cobbleton::Game::Common::GameBoard* board = nullptr;
};

}  // namespace match3_test
