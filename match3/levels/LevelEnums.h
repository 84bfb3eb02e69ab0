// The enumerations that level files and the puzzle configuration name by
// member name, with their in-memory numbers. Each has a name table so that the
// reader turns "RedCandy" into its value and logs and goals print the name.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Cobbleton::Game::Common {

enum class CandyType : int { BlueCandy = 0, GreenCandy, OrangeCandy, PurpleCandy, RedCandy, YellowCandy, RandomCandy };
// Numbers 0 to 5 match CandyType's, so a fixed candy cell maps to its colour by number.
enum class CandyColor : int { Blue = 0, Green, Orange, Purple, Red, Yellow };
enum class SpecialCandyType : int {
    HorizontalUniversalRocket = 0,
    VerticalUniversalRocket,
    UniversalBomb,
    Airplane,
    ColorBomb
};
enum class SpecialBlockType : int { Marshmallow = 0, Chocolate, Unbreakable };
enum class CollectableType : int { Cherry = 0, Watermelon };
enum class ObstacleType : int { None = 0, Honey, Ice, Syrup, Chain, Jelly };
enum class LimitType : int { Moves = 0, Time };
enum class ToolType : int { Lollipop = 0, Bomb, Switch, ColorBomb };
enum class TileScoreType : int { NormalCandy = 0, SpecialCandy, SpecialBlock, Collectable };
enum class CoinIcon : int { VerySmall = 0, Small, MediumSmall, MediumLarge, Large, VeryLarge };
enum class DailyBonusType : int {
    Coins1 = 0,
    Coins2,
    Coins3,
    Coins4,
    Coins5,
    Coins6,
    Lives,
    Lollipop,
    Bomb,
    Switch,
    ColorBomb
};

// Member names in number order; specialised for every enumeration above.
template <class E>
struct EnumNames;

#define COBBLETON_ENUM_NAMES(E, ...)                                                  \
    template <>                                                                       \
    struct EnumNames<E> {                                                             \
        static constexpr std::string_view typeName = #E;                              \
        static constexpr auto names = std::to_array<std::string_view>({__VA_ARGS__}); \
    }

COBBLETON_ENUM_NAMES(CandyType, "BlueCandy", "GreenCandy", "OrangeCandy", "PurpleCandy", "RedCandy", "YellowCandy",
                     "RandomCandy");
COBBLETON_ENUM_NAMES(CandyColor, "Blue", "Green", "Orange", "Purple", "Red", "Yellow");
COBBLETON_ENUM_NAMES(SpecialCandyType, "HorizontalUniversalRocket", "VerticalUniversalRocket", "UniversalBomb",
                     "Airplane", "ColorBomb");
COBBLETON_ENUM_NAMES(SpecialBlockType, "Marshmallow", "Chocolate", "Unbreakable");
COBBLETON_ENUM_NAMES(CollectableType, "Cherry", "Watermelon");
COBBLETON_ENUM_NAMES(ObstacleType, "None", "Honey", "Ice", "Syrup", "Chain", "Jelly");
COBBLETON_ENUM_NAMES(LimitType, "Moves", "Time");
COBBLETON_ENUM_NAMES(ToolType, "Lollipop", "Bomb", "Switch", "ColorBomb");
COBBLETON_ENUM_NAMES(TileScoreType, "NormalCandy", "SpecialCandy", "SpecialBlock", "Collectable");
COBBLETON_ENUM_NAMES(CoinIcon, "VerySmall", "Small", "MediumSmall", "MediumLarge", "Large", "VeryLarge");
COBBLETON_ENUM_NAMES(DailyBonusType, "Coins1", "Coins2", "Coins3", "Coins4", "Coins5", "Coins6", "Lives", "Lollipop",
                     "Bomb", "Switch", "ColorBomb");

// The member name, or the number in decimal for a value outside the list
// (a cast from a bad number must still print something a designer can find).
template <class E>
std::optional<E> ParseEnum(std::string_view name) {
    const auto& names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

template <class E>
constexpr std::size_t EnumCount() {
    return EnumNames<E>::names.size();
}

template <class E>
std::string EnumName(E value) {
    const auto index = static_cast<long long>(value);
    const auto& names = EnumNames<E>::names;
    if (index >= 0 && index < static_cast<long long>(names.size())) return std::string(names[index]);
    return std::to_string(index);
}

}  // namespace Cobbleton::Game::Common
