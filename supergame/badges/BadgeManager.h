// Decides which HUD buttons carry a badge. Until the supergame's puzzles and
// tasks can ask for attention, none does.
#pragma once

#include "engine/core/Component.h"

class BadgeManager : public engine::Component {
public:
    bool ShouldBadgePuzzles() const { return false; }
    bool ShouldBadgeTasks() const { return false; }
};
