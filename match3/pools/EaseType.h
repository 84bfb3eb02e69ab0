// The ease curves that scene data and the timing settings name by number are
// the tweens' own: the board hands its settings' values to the tweens as they
// are, so the numbers must never drift apart.
#pragma once

#include "engine/tween/EaseType.h"

namespace Cobbleton::Game::Common {

using EaseType = engine::EaseType;

static_assert(static_cast<int>(EaseType::NotUsed) == 0 && static_cast<int>(EaseType::Linear) == 1 &&
                  static_cast<int>(EaseType::EaseOutQuad) == 2 && static_cast<int>(EaseType::EaseInQuad) == 3 &&
                  static_cast<int>(EaseType::EaseInOutQuad) == 4 && static_cast<int>(EaseType::EaseInCubic) == 5 &&
                  static_cast<int>(EaseType::EaseOutCubic) == 6 && static_cast<int>(EaseType::EaseInOutCubic) == 7 &&
                  static_cast<int>(EaseType::EaseInQuart) == 8 && static_cast<int>(EaseType::EaseOutQuart) == 9 &&
                  static_cast<int>(EaseType::EaseInOutQuart) == 10 && static_cast<int>(EaseType::EaseInQuint) == 11 &&
                  static_cast<int>(EaseType::EaseOutQuint) == 12,
              "stored ease numbers are part of the content format");

}  // namespace Cobbleton::Game::Common
