/*
 * Turns the pairs authored in scene data into a map for lookup by expression. The map is built
 * anew for each call and returned by value, so it cannot fall out of step with the list, and
 * changing it leaves the profile alone. An expression without a pair is absent, so callers must
 * expect a failed lookup.
 */
#include "match3/tutorial/CharacterProfile.h"

#include "engine/types/TypeRegistry.h"

namespace Cobbleton::Game::Tutorial {

std::map<CharacterProfile::Expression, std::string> CharacterProfile::portraitSpritesByExpression() const {
    std::map<Expression, std::string> out;
    for (const auto& pair : expressionPortraitPairs) out[pair.expression] = pair.portrait;
    return out;
}

ENGINE_REGISTER_TYPES {
    using Pair = CharacterProfile::ExpressionPortraitPair;
    engine::RegisterRecord<Pair>("Cobbleton.Game.Tutorial.CharacterProfile.ExpressionPortraitPair")
        .Field("expression", &Pair::expression)
        .Field("portrait", &Pair::portrait);
    engine::RegisterComponent<CharacterProfile>("Cobbleton.Game.Tutorial.CharacterProfile")
        .Field("expressionPortraitPairs", &CharacterProfile::expressionPortraitPairs);
}

}  // namespace Cobbleton::Game::Tutorial
