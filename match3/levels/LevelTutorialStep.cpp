/*
 * Gives each new step a false entry per ToolType, which entries read from a file replace.
 */
#include "match3/levels/LevelTutorialStep.h"

namespace Cobbleton::Game::Tutorial {

LevelTutorialStep::LevelTutorialStep() {
    for (std::size_t tool = 0; tool < Common::EnumCount<Common::ToolType>(); ++tool)
        unmaskedTools[static_cast<Common::ToolType>(tool)] = false;
}

}  // namespace Cobbleton::Game::Tutorial
