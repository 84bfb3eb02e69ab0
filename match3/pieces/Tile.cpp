#include "match3/pieces/Tile.h"

#include "engine/types/TypeRegistry.h"
#include "match3/pieces/GameSprites.h"

namespace Cobbleton::Game::Common {

void Cookie::UpdateImage() { ShowGameSprite(GetObject(), PrefixOfImage + std::to_string(itemCount)); }

// Scene data reserves a component's "type" key for its class, so the pieces'
// own `type` fields go by their enumeration's name in content.
ENGINE_REGISTER_TYPES {
    using engine::RegisterComponent;
    engine::RegisterRecord<MovableEffectSettings>("Cobbleton.Game.Common.MovableEffectSettings")
        .Field("swapStretch", &MovableEffectSettings::swapStretch)
        .Field("swapTime", &MovableEffectSettings::swapTime)
        .Field("swapMove", &MovableEffectSettings::swapMove)
        .Field("swapRotation", &MovableEffectSettings::swapRotation);
    RegisterComponent<Tile>("Cobbleton.Game.Common.Tile")
        .Field("x", &Tile::x)
        .Field("y", &Tile::y)
        .Field("itemCount", &Tile::itemCount)
        .Field("softKillTime", &Tile::softKillTime)
        .Field("destructable", &Tile::destructable);
    RegisterComponent<Movable, Tile>("Cobbleton.Game.Common.Movable").Field("effectSettings", &Movable::effectSettings);
    RegisterComponent<Candy, Movable>("Cobbleton.Game.Common.Candy").Field("color", &Candy::color);
    RegisterComponent<SpecialCandy, Movable>("Cobbleton.Game.Common.SpecialCandy");
    RegisterComponent<UniversalRocket, SpecialCandy>("Cobbleton.Game.Common.UniversalRocket")
        .Field("direction", &UniversalRocket::direction);
    RegisterComponent<UniversalBomb, SpecialCandy>("Cobbleton.Game.Common.UniversalBomb");
    RegisterComponent<Airplane, SpecialCandy>("Cobbleton.Game.Common.Airplane");
    RegisterComponent<ColorBomb, SpecialCandy>("Cobbleton.Game.Common.ColorBomb");
    RegisterComponent<Collectable, Movable>("Cobbleton.Game.Common.Collectable")
        .Field("collectableType", &Collectable::type);
    RegisterComponent<Cookie, Movable>("Cobbleton.Game.Common.Cookie");
    RegisterComponent<EmptyBlock, Movable>("Cobbleton.Game.Common.EmptyBlock");
    RegisterComponent<CherryApple, Tile>("Cobbleton.Game.Common.CherryApple");
    RegisterComponent<SpecialBlock, Tile>("Cobbleton.Game.Common.SpecialBlock")
        .Field("specialBlockType", &SpecialBlock::type);
    RegisterComponent<Marshmallow, SpecialBlock>("Cobbleton.Game.Common.Marshmallow");
    RegisterComponent<Chocolate, SpecialBlock>("Cobbleton.Game.Common.Chocolate");
    RegisterComponent<Unbreakable, SpecialBlock>("Cobbleton.Game.Common.Unbreakable");
}

}  // namespace Cobbleton::Game::Common
