// Level files and the puzzle configuration: the shipped files, the defaults
// of absent keys, and every way a file is refused.
#include <gtest/gtest.h>

#include <string>

#include "../Match3TestSupport.h"
#include "engine/render/Screen.h"
#include "match3/board/Obstacle.h"
#include "match3/levels/FileUtils.h"
#include "match3/levels/PuzzleJsonReader.h"
#include "match3/pieces/Tile.h"

using namespace Cobbleton::Game::Common;
using Cobbleton::Core::FileUtils;
using Cobbleton::Core::JsonFileError;
using Cobbleton::Core::PuzzleJsonReader;
using Cobbleton::Game::Tutorial::LevelTutorialStep;

namespace {

// The prefix that class names carry in "$type". The JSON below is spliced together around it.
constexpr const char* kNs = "Cobbleton.Game.Common.";

// "Levels/T" is only the name the reader puts at the front of its messages; the text itself comes
// from the argument, not from a file.
std::unique_ptr<Level> ReadLevel(const std::string& text) { return PuzzleJsonReader().ReadLevel(text, "Levels/T"); }

// Turns a refusal into its message so that tests can compare whole strings. Text that loads gives
// "(no error)", which matches no expected message, and an exception of another type is not caught
// here and fails the test.
std::string ReadError(const std::string& text) {
    try {
        PuzzleJsonReader().ReadLevel(text, "Levels/T");
    } catch (const JsonFileError& error) {
        return error.what();
    }
    return "(no error)";
}

// Gives null both for a cell of another kind and for an empty cell, since dynamic_cast passes a
// null pointer through. The result points into the level's own tile, so the level must outlive it.
template <class T>
const T* As(const std::unique_ptr<LevelTile>& tile) {
    return dynamic_cast<const T*>(tile.get());
}

class ShippedContent : public match3_test::GameContentTest {};

}  // namespace

// The count of six is fixed in two places: the loop's bound and the check that Levels/7 is absent.
// Shipping another level means changing both.
TEST_F(ShippedContent, EverySampleLevelLoadsAndNoSeventhShips) {
    PuzzleJsonReader reader;
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(FileUtils::FileExists(FileUtils::LevelPath(n)));
        auto level = FileUtils::LoadJsonFile<Level>(reader, FileUtils::LevelPath(n));
        // The id inside the file must agree with the number in its path.
        EXPECT_EQ(level->id, n);
        // Tiles are one flat list, row after row, so its length has to be exactly width times
        // height.
        EXPECT_EQ(level->tiles.size(), static_cast<std::size_t>(level->width * level->height));
        EXPECT_FALSE(level->goals.empty());
    }
    EXPECT_FALSE(FileUtils::FileExists("Levels/7"));
}

TEST_F(ShippedContent, SampleLevelsHoldWhatLaterRulesNeed) {
    PuzzleJsonReader reader;
    auto one = FileUtils::LoadJsonFile<Level>(reader, "Levels/1");
    EXPECT_EQ(one->width, 9);
    EXPECT_EQ(one->limitType, LimitType::Moves);
    ASSERT_NE(dynamic_cast<CollectCandyGoal*>(one->goals[0].get()), nullptr);

    auto two = FileUtils::LoadJsonFile<Level>(reader, "Levels/2");
    // Cells are found at x + y * width, so x runs fastest. The lambda returns a reference to the
    // level's own pointer, because a unique_ptr cannot be copied.
    auto cell = [&](int x, int y) -> const std::unique_ptr<LevelTile>& { return two->tiles[x + y * two->width]; };
    EXPECT_NE(As<HoleTile>(cell(2, 2)), nullptr);
    ASSERT_NE(As<SpecialBlockTile>(cell(1, 7)), nullptr);
    EXPECT_EQ(As<SpecialBlockTile>(cell(1, 7))->type, SpecialBlockType::Unbreakable);
    EXPECT_EQ(As<SpecialBlockTile>(cell(1, 6))->type, SpecialBlockType::Unbreakable);
    EXPECT_NE(As<HoleTile>(cell(6, 0)), nullptr);
    EXPECT_NE(As<HoleTile>(cell(7, 1)), nullptr);
    EXPECT_EQ(As<CollectableTile>(cell(3, 0))->type, CollectableType::Cherry);

    auto three = FileUtils::LoadJsonFile<Level>(reader, "Levels/3");
    // Column 4 of row 3 in a level nine cells wide: 4 + 3 * 9 = index 31. The width is written out
    // here, so resizing level 3 moves the cell these checks mean.
    const auto& jelly = three->tiles[4 + 3 * 9];
    EXPECT_NE(As<CherryAppleTile>(jelly), nullptr);
    // The obstacle lies on top of the piece and its fields belong to the base tile, so they are
    // read without a cast. One cell can hold a cherry apple and three layers of jelly together.
    EXPECT_EQ(jelly->obstacleType, ObstacleType::Jelly);
    EXPECT_EQ(jelly->obstacleCount, 3);
    EXPECT_EQ(three->tiles[7 + 3 * 9]->itemCount, 3);
    EXPECT_EQ(three->tiles[0]->itemCount, 1) << "a cell without itemCount has one layer";

    auto four = FileUtils::LoadJsonFile<Level>(reader, "Levels/4");
    EXPECT_EQ(four->limitType, LimitType::Time);
    EXPECT_EQ(four->limit, 90);

    auto five = FileUtils::LoadJsonFile<Level>(reader, "Levels/5");
    // This must stop the test when it fails, because the next line takes the second step by index.
    ASSERT_EQ(five->tutorialSteps.size(), 3u);
    const auto& swap = *five->tutorialSteps[1];
    EXPECT_EQ(swap.type, LevelTutorialStep::TutorialStepType::SwapOrDoubleTap);
    EXPECT_EQ(swap.onlyValidMoveStart, (std::vector<int>{2, 3}));
    EXPECT_EQ(swap.unmaskedCoords.size(), 4u);
    EXPECT_EQ(swap.unmaskedTools.size(), 4u) << "every tool present with false";
    // at() throws for a missing key, so this checks that the entry exists as well as that it is
    // false.
    EXPECT_FALSE(swap.unmaskedTools.at(ToolType::Bomb));
}

TEST_F(ShippedContent, ConfigurationLoadsWithItsLookups) {
    auto config = FileUtils::LoadJsonFile<GameConfiguration>(PuzzleJsonReader(), "game_configuration");
    EXPECT_EQ(config->numExtraMoves, 5);
    EXPECT_EQ(config->ingameBoosterCost.at(ToolType::Bomb), 400);
    EXPECT_EQ(config->iapItems.size(), 3u);
    EXPECT_EQ(config->iapItems[1]->coinIcon, CoinIcon::MediumLarge);
    // The key for this id has no value in the shipped file's configuration, and the optional keeps
    // that apart from an empty string.
    EXPECT_FALSE(config->adsGameIdIos.has_value());
    EXPECT_EQ(config->dailyBonus.size(), 7u);

    // The zoom level is looked up from the current screen size, which is shared by the whole
    // process. The two sizes here give 1.25 and 1.0, and the reference size is put back afterwards
    // so that later tests do not run on an 800 by 600 screen.
    engine::render::Screen::SetSize(1536, 2048);
    EXPECT_FLOAT_EQ(config->GetZoomLevel(), 1.25f);
    engine::render::Screen::SetSize(800, 600);
    EXPECT_FLOAT_EQ(config->GetZoomLevel(), 1.0f);
    engine::render::Screen::SetSize(engine::render::Screen::ReferenceWidth, engine::render::Screen::ReferenceHeight);

    // The score depends on the piece's class alone, so one scene object can carry all the pieces;
    // none of them needs a board or a cell.
    auto* pieces = engine::SceneObject::Create("Pieces");
    EXPECT_EQ(config->GetTileScore(*pieces->AddComponent<Candy>()), 10);
    EXPECT_EQ(config->GetTileScore(*pieces->AddComponent<UniversalRocket>()), 50);
    EXPECT_EQ(config->GetTileScore(*pieces->AddComponent<Unbreakable>()), 20);
    EXPECT_EQ(config->GetTileScore(*pieces->AddComponent<Collectable>()), 100);
    EXPECT_EQ(config->GetTileScore(*pieces->AddComponent<Cookie>()), 10) << "a cookie fits no score type";

    // Obstacles are built directly, without a board. Jelly has a score of its own, while honey
    // comes out at 10.
    Jelly jelly(1, nullptr, 0, 0);
    Honey honey(1, nullptr, 0, 0);
    EXPECT_EQ(config->GetObstacleScore(jelly), 30);
    EXPECT_EQ(config->GetObstacleScore(honey), 10);
}

TEST(LevelReader, AbsentKeysKeepTheDefaults) {
    // An empty object is a valid configuration: what it leaves out keeps the value the class
    // starts with.
    auto config = PuzzleJsonReader().ReadConfiguration("{}", "game_configuration");
    for (auto tool : {ToolType::Lollipop, ToolType::Bomb, ToolType::Switch, ToolType::ColorBomb}) {
        EXPECT_EQ(config->ingameBoosterCost.at(tool), 100);
        EXPECT_EQ(config->ingameBoosterAmount.at(tool), 1);
    }
    ASSERT_EQ(config->dailyBonus.size(), 7u);
    ASSERT_EQ(config->spinWheelItems.size(), 7u);
    // The entry at index 3 is pinned by type and amount because the list must keep its order, not
    // just its length of 7.
    EXPECT_EQ(config->dailyBonus[3]->type, DailyBonusType::Coins3) << "the fourth default is Coins3";
    EXPECT_EQ(config->dailyBonus[3]->amount, 40);
    EXPECT_EQ(config->dailyBonus[6]->amount, 300);

    // A dictionary given in part keeps the other entries; a list given replaces the default.
    auto partial = PuzzleJsonReader().ReadConfiguration(
        R"({"ingameBoosterCost": {"Bomb": 250}, "dailyBonus": [{"type": "Lives", "amount": 1}]})", "c");
    // Only Bomb is named in the file, so it changes from 100 to 250 while Switch stays at 100. The
    // bonus list behaves differently: its seven defaults give way to the single entry given,
    // rather than growing to eight.
    EXPECT_EQ(partial->ingameBoosterCost.at(ToolType::Bomb), 250);
    EXPECT_EQ(partial->ingameBoosterCost.at(ToolType::Switch), 100);
    ASSERT_EQ(partial->dailyBonus.size(), 1u);
    EXPECT_EQ(partial->dailyBonus[0]->type, DailyBonusType::Lives);

    // A null cell is legal and still counts as one of the width times height entries. It stays a
    // null pointer, so code that walks the tiles has to check for it.
    auto level = ReadLevel(R"({"width": 1, "height": 1, "tiles": [null]})");
    EXPECT_EQ(level->limitType, LimitType::Moves);
    EXPECT_EQ(level->tiles[0], nullptr);
    EXPECT_TRUE(level->availableColorWeights.empty());
}

TEST(LevelReader, EveryCellKindAndDictionaryOrder) {
    // The first piece is made a std::string so that the following + joins text; two plain
    // character pointers cannot be added. The nine entries must match the width of 9, or the
    // reader refuses the level before any cell is checked.
    const std::string text = std::string(R"({"width": 9, "height": 1, "tiles": [
        {"obstacleType": "Ice", "obstacleCount": 2},
        {"$type": ")") + kNs +
                             R"(CandyTile", "type": "RandomCandy"},
        {"$type": ")" + kNs + R"(SpecialCandyTile", "type": "ColorBomb"},
        {"$type": ")" + kNs + R"(SpecialBlockTile", "type": "Chocolate"},
        {"$type": ")" + kNs + R"(CollectableTile", "type": "Watermelon"},
        {"$type": ")" + kNs + R"(HoleTile"},
        {"$type": ")" + kNs + R"(EmptyBlockTile"},
        {"$type": ")" + kNs + R"(CookieTile", "itemCount": 3},
        {"$type": ")" + kNs + R"(CherryAppleTile", "itemCount": 2}],
      "availableColorWeights": {"Red": 1, "Blue": 3},
      "goals": [{"$type": ")" +
                             kNs + R"(DestroyAllChocolateGoal"}, null]})";
    auto level = ReadLevel(text);
    const auto& t = level->tiles;
    // An object without "$type" becomes a plain LevelTile. typeid tests the exact class, whereas
    // As<LevelTile> would also accept every derived tile.
    EXPECT_EQ(typeid(*t[0]), typeid(LevelTile));
    EXPECT_EQ(t[0]->obstacleType, ObstacleType::Ice);
    EXPECT_EQ(As<CandyTile>(t[1])->type, CandyType::RandomCandy);
    EXPECT_EQ(As<SpecialCandyTile>(t[2])->type, SpecialCandyType::ColorBomb);
    EXPECT_EQ(As<SpecialBlockTile>(t[3])->type, SpecialBlockType::Chocolate);
    EXPECT_EQ(As<CollectableTile>(t[4])->type, CollectableType::Watermelon);
    EXPECT_NE(As<HoleTile>(t[5]), nullptr);
    EXPECT_NE(As<EmptyBlockTile>(t[6]), nullptr);
    EXPECT_EQ(As<CookieTile>(t[7])->itemCount, 3);
    EXPECT_EQ(As<CherryAppleTile>(t[8])->itemCount, 2);
    // The weights keep the file's order: random colours are drawn in it.
    ASSERT_EQ(level->availableColorWeights.size(), 2u);
    EXPECT_EQ(level->availableColorWeights.begin()->first, CandyColor::Red);
    // The cast to a reference throws if the goal is of another class, so the kind is checked along
    // with the flag.
    EXPECT_FALSE(dynamic_cast<DestroyAllChocolateGoal&>(*level->goals[0]).completed);
    // As with tiles, a null goal keeps its place in the list as a null pointer.
    EXPECT_EQ(level->goals[1], nullptr);
}

// name becomes the end of the test's name, so it must be unique and made of letters and digits.
// message is the complete text of the error, not a part of it.
struct BadFile {
    const char* name;
    std::string text;
    const char* message;
};

class RefusedFiles : public ::testing::TestWithParam<BadFile> {};

// The comparison is exact, so rewording any message in the reader means changing its row here too.
TEST_P(RefusedFiles, FailWithOneMessageNamingFileElementAndField) {
    EXPECT_EQ(ReadError(GetParam().text), GetParam().message);
}

// Some rows isolate one check from another. NegativeSize uses -1 by -1 with one tile: the product
// is 1 and matches the list, so only a check of the sign can refuse it. GoalClassInTiles names a
// class that exists but does not derive from the list's type. IntegerOutOfRange uses 4294967296,
// which is 2 to the power 32 and one more than 32 bits can hold.
INSTANTIATE_TEST_SUITE_P(
    LevelReader, RefusedFiles,
    ::testing::Values(
        BadFile{
            "UnknownType", R"({"width": 1, "height": 1, "tiles": [{"$type": "System.Object"}]})",
            R"(Levels/T, tiles[0], field "$type": "System.Object" is not a class of Cobbleton.Game.Common.LevelTile)"},
        BadFile{
            "GoalClassInTiles",
            R"({"width": 1, "height": 1, "tiles": [{"$type": "Cobbleton.Game.Common.ReachScoreGoal"}]})",
            R"(Levels/T, tiles[0], field "$type": "Cobbleton.Game.Common.ReachScoreGoal" is not a class of Cobbleton.Game.Common.LevelTile)"},
        BadFile{"MissingTypeOnGoal", R"({"goals": [{"amount": 3}]})",
                R"(Levels/T, goals[0], field "$type": missing; Cobbleton.Game.Common.Goal is abstract)"},
        BadFile{"StringForInteger", R"({"width": "9"})",
                R"(Levels/T, field "width": expected an integer, got a string)"},
        BadFile{"FractionForInteger", R"({"limit": 2.5})",
                R"(Levels/T, field "limit": expected an integer, got a number with a fraction)"},
        BadFile{"IntegerOutOfRange", R"({"cash": 4294967296})",
                R"(Levels/T, field "cash": 4294967296 is out of range)"},
        BadFile{"EnumByNumber", R"({"limitType": 1})",
                R"(Levels/T, field "limitType": expected a LimitType name, got an integer)"},
        BadFile{
            "UnknownEnumName",
            R"({"width": 1, "height": 1, "tiles": [{"$type": "Cobbleton.Game.Common.CandyTile", "type": "PinkCandy"}]})",
            R"(Levels/T, tiles[0], field "type": "PinkCandy" is not a CandyType)"},
        BadFile{"UnknownDictionaryKey", R"({"availableColorWeights": {"Pink": 2}})",
                R"(Levels/T, availableColorWeights, field "Pink": "Pink" is not a CandyColor)"},
        BadFile{"UnknownKey", R"({"width": 1, "height": 1, "tiles": [{"itemcount": 2}]})",
                R"(Levels/T, tiles[0], field "itemcount": not a field of Cobbleton.Game.Common.LevelTile)"},
        BadFile{
            "FieldOfAnotherKind",
            R"({"width": 1, "height": 1, "tiles": [{"$type": "Cobbleton.Game.Common.HoleTile", "type": "Cherry"}]})",
            R"(Levels/T, tiles[0], field "type": not a field of Cobbleton.Game.Common.HoleTile)"},
        BadFile{"TilesShort", R"({"width": 2, "height": 2, "tiles": [null, null, null]})",
                R"(Levels/T, field "tiles": 3 entries, but width x height is 4)"},
        BadFile{"NegativeSize", R"({"width": -1, "height": -1, "tiles": [null]})",
                R"(Levels/T, field "width": must not be negative, got -1)"},
        BadFile{"CoordinateNotAPair", R"({"tutorialSteps": [{"unmaskedCoords": [[1, 2, 3]]}]})",
                R"(Levels/T, tutorialSteps[0], field "unmaskedCoords[0]": expected [x, y], got 3 numbers)"},
        BadFile{"NotAnObject", R"([1, 2])", R"(Levels/T: expected a JSON object, got an array)"},
        BadFile{"TileNotAnObject", R"({"width": 1, "height": 1, "tiles": [7]})",
                R"(Levels/T, tiles[0]: expected an object or null, got an integer)"},
        BadFile{"NullForList", R"({"goals": null})", R"(Levels/T, field "goals": expected an array, got null)"}),
    [](const ::testing::TestParamInfo<BadFile>& row) { return std::string(row.param.name); });

TEST(LevelReader, MalformedHugeAndDeepFilesFailCleanly) {
    // rfind with position 0 only tests whether the message starts with this text. The rest comes
    // from the JSON parser and is left open, so its wording may change.
    EXPECT_EQ(ReadError(R"({"width": 1,)").rfind("Levels/T: not valid JSON: ", 0), 0u) << ReadError(R"({"width": 1,)");

    std::string huge = R"({"width": 1, "height": 1, "tiles": [null], "padding": ")";
    // Ten MiB of filler is well over the limit of 2097152 bytes, which is 2 MiB. The key "padding"
    // is no field of a level either, so getting the size message shows that the length is checked
    // before the fields.
    huge += std::string(10 * 1024 * 1024, 'x') + "\"}";
    EXPECT_EQ(ReadError(huge),
              "Levels/T: is " + std::to_string(huge.size()) + " bytes, more than the 2097152 a puzzle file may have");

    // The brackets balance, so this is well-formed JSON and only its depth is at fault. The
    // outermost value is an array, yet the message speaks of nesting, so depth is checked before
    // the reader asks for an object.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    EXPECT_EQ(ReadError(deep), "Levels/T: nests deeper than 32 levels");
    // Brackets inside strings are text, not nesting.
    EXPECT_EQ(ReadError(R"({"dialog": ")" + std::string(100, '[') + R"("})"),
              R"(Levels/T, field "dialog": not a field of Cobbleton.Game.Common.Level)");
}

TEST_F(ShippedContent, MissingOrUnsafeResourcesRaiseAndExistsSaysNo) {
    EXPECT_FALSE(FileUtils::FileExists("Levels/99"));
    // A path that climbs out with ".." is answered with no, not with an exception; loading through
    // such a path throws, as the last check shows.
    EXPECT_FALSE(FileUtils::FileExists("../content/resources/Levels/1"));
    try {
        FileUtils::LoadJsonFile<Level>(PuzzleJsonReader(), "Levels/99");
        // Reached only if the load returns normally. FAIL records the failure and leaves the test;
        // it does not throw a JsonFileError, so the catch below cannot hide it.
        FAIL() << "a missing level must raise";
    } catch (const JsonFileError& error) {
        EXPECT_STREQ(error.what(), "Levels/99: no such resource");
    }
    EXPECT_THROW(FileUtils::LoadJsonFile<Level>(PuzzleJsonReader(), "../Levels/1"), JsonFileError);
}
