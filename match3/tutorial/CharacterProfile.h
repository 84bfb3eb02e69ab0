// A character who speaks in tutorials: a portrait per expression. The name is
// the profile object's name.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Cobbleton::Game::Tutorial {

class CharacterProfile : public engine::Component {
public:
    enum class Expression : int { Neutral = 0, Happy, Blush, Think, Explain };
    struct ExpressionPortraitPair {
        Expression expression = Expression::Neutral;
        std::string portrait;  // a sprite reference
    };

    std::vector<ExpressionPortraitPair> expressionPortraitPairs;

    const std::string& characterName() const { return Name(); }
    // Built from the pairs in order: a later pair replaces an earlier one of the same expression.
    std::map<Expression, std::string> portraitSpritesByExpression() const;
};

}  // namespace Cobbleton::Game::Tutorial
