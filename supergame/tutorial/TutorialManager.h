// The meta game's tutorial manager (the puzzle has its own). Until the
// supergame's tutorials arrive it only takes its place under AppInterface.
#pragma once

#include "engine/core/Component.h"

namespace Rosemere::Managers {

class TutorialManager : public engine::Component {};

}  // namespace Rosemere::Managers
