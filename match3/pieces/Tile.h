// The pieces that occupy a board cell: candies, power-ups, collectables,
// cookies, cherry apples, fixed blocks and the placeholder of an emptied cell.
// Each is a component on a pooled object made from its template; the template
// gives the sprite and the values named here. What a piece does when it
// explodes is added with the pieces' own rules.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "match3/levels/LevelEnums.h"
#include "match3/pools/EaseType.h"

namespace Cobbleton::Game::Common {

class GameBoard;

enum class UniversalRocketDirection : int { Horizontal = 0, Vertical };

// Swap animation settings a piece's template may carry.
struct MovableEffectSettings {
    bool swapStretch = false;
    float swapTime = 0.15f;
    EaseType swapMove = EaseType::EaseInOutQuad;
    EaseType swapRotation = EaseType::EaseInOutQuad;
};

class Tile : public engine::Component {
public:
    GameBoard* board = nullptr;
    int x = 0;
    int y = 0;
    int itemCount = 1;
    float softKillTime = 0;
    bool destructable = true;

    virtual bool ShouldBlink() const { return false; }
    virtual bool PlayerSwappable() const { return true; }
    virtual bool UsableWithoutMatching() const { return false; }
    virtual bool ShouldDooberForGoal() const { return itemCount == 1; }
    virtual void UpdateImage() {}

protected:
    Tile() = default;
};

// Pieces that fall and can be swapped.
class Movable : public Tile {
public:
    std::optional<MovableEffectSettings> effectSettings;

protected:
    Movable() = default;
};

class Candy : public Movable {
public:
    CandyColor color = CandyColor::Blue;
};

class SpecialCandy : public Movable {
public:
    bool ShouldBlink() const override { return true; }
    bool UsableWithoutMatching() const override { return true; }
    bool ShouldDooberForGoal() const override { return false; }

protected:
    SpecialCandy() = default;
};

class UniversalRocket : public SpecialCandy {
public:
    UniversalRocketDirection direction = UniversalRocketDirection::Horizontal;
};
class UniversalBomb : public SpecialCandy {};
class Airplane : public SpecialCandy {};
class ColorBomb : public SpecialCandy {};

class Collectable : public Movable {
public:
    CollectableType type = CollectableType::Cherry;
};

class Cookie : public Movable {
public:
    static constexpr const char* PrefixOfImage = "Cookie";
    // Shows the sprite of the layers left ("Game/Cookie2" for two).
    void UpdateImage() override;
};

class EmptyBlock : public Movable {};

class CherryApple : public Tile {
public:
    bool PlayerSwappable() const override { return false; }
};

class SpecialBlock : public Tile {
public:
    SpecialBlockType type = SpecialBlockType::Marshmallow;
    bool PlayerSwappable() const override { return false; }
    bool ShouldDooberForGoal() const override { return false; }

protected:
    SpecialBlock() = default;
};

class Marshmallow : public SpecialBlock {
public:
    Marshmallow() { type = SpecialBlockType::Marshmallow; }
};
class Chocolate : public SpecialBlock {
public:
    Chocolate() { type = SpecialBlockType::Chocolate; }
};
class Unbreakable : public SpecialBlock {
public:
    Unbreakable() { type = SpecialBlockType::Unbreakable; }
};

}  // namespace Cobbleton::Game::Common
