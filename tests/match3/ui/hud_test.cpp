// The level HUD on the shipped level scene: goal elements made from the
// level's goals, counted down from the game state, found by the piece they
// count; the limit's title; the booster bar's stock and buttons; compliments.
#include <gtest/gtest.h>

#include "../LevelSceneFixture.h"
#include "engine/audio/Audio.h"
#include "engine/io/Prefs.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "halvorn_test/LogCapture.h"
#include "halvorn_test/TempDataFolder.h"
#include "match3/board/GameBoard.h"
#include "match3/pieces/Tile.h"
#include "match3/popups/BuyBoostersPopup.h"
#include "match3/scenes/GameScene.h"
#include "match3/ui/BoosterBar.h"
#include "match3/ui/BuyBoosterButton.h"
#include "match3/ui/ComplimentText.h"
#include "match3/ui/GameUi.h"
#include "match3/ui/GoalUiElement.h"

using namespace Cobbleton::Game;
using Common::GameBoard;
using Common::GameUi;
using UI::GoalUiElement;

namespace {

// The opening of a goal's JSON object, cut off inside the type string, so each use has to go on
// with the class name, its closing quote, the fields and the brace. Goal + R"(ReachScoreGoal",
// "score": 500})" becomes {"$type": "Cobbleton.Game.Common.ReachScoreGoal", "score": 500}.
const std::string Goal = R"({"$type": "Cobbleton.Game.Common.)";

class Hud : public match3_test::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        // The temporary data folder is a member, so it already exists here. Reloading has to come
        // before the level opens and before a test stores its own stock.
        engine::Prefs::Reload();
        // PlaysOf counts from this record, so recording must be on before a test makes the HUD
        // play anything.
        engine::audio::Audio::SetRecording(true);
        // The scene's sound manager knows the HUD's clips; sound is on, as the puzzle manager leaves it.
        engine::Prefs::SetInt("sound_enabled", 1);
        board = OpenLevel(1);
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests use
        // board and ui without checking them again.
        ASSERT_NE(board, nullptr);
        ui = board->gameUi.Get();
        ASSERT_NE(ui, nullptr);
    }

    // A 5 x 5 board of fixed candies with these goals and extra level fields.
    void SetUpLevel(const std::string& goals, const std::string& extra = "") {
        // The goals are pasted between the brackets as they come: the caller puts commas between
        // them and none after the last. The extra text follows the closing bracket directly, so it
        // must begin with its own comma, as the availableBoosters text does.
        SetUpBoard(*board,
                   LevelJson({"rgbyo", "gbyor", "byorg", "yorgb", "orgby"}, 100,
                             R"("availableColorWeights": {"Blue": 1, "Red": 1}, "goals": [)" + goals + "]" + extra));
        halvorn_test::RunFrames(1);  // the old elements are freed at the end of the frame
    }

    // Copies the HUD's references into plain pointers, in the order the HUD holds them. They are
    // good only until the next board set-up, which replaces the elements, so fetch them again
    // after it.
    std::vector<GoalUiElement*> Elements() const {
        std::vector<GoalUiElement*> out;
        for (const auto& e : ui->goalUiElements) out.push_back(e.Get());
        return out;
    }

    halvorn_test::TempDataFolder data;  // booster stock is a preference
    // Counts the "play" entries of one clip over the whole record; each comparison adds 1 or 0. A
    // sound wrongly repeated by a second update therefore shows as 2.
    int PlaysOf(const std::string& clip) const {
        int n = 0;
        for (const auto& entry : engine::audio::Audio::Record()) n += entry.event == "play" && entry.clip == clip;
        return n;
    }

    GameBoard* board = nullptr;
    GameUi* ui = nullptr;
};

}  // namespace

// The cases share one board and run from three elements down to none, so each also checks that the
// elements before it are gone and that the scale returns to full size. A score goal gets no
// element: the second case has three goals but two elements.
TEST_F(Hud, GoalElementsFollowTheLevelsCollectionGoalsAndShrinkFromThree) {
    struct Case {
        const char* name;
        std::string goals;
        std::size_t elements;
        float scale;
    };
    const Case cases[] = {
        {"red, ice, cherries",
         Goal + R"(CollectCandyGoal", "candyType": "Red", "amount": 10},)" + Goal +
             R"(CollectObstacleGoal", "obstacleType": "Ice", "amount": 4},)" + Goal +
             R"(CollectCollectableGoal", "collectableType": "Cherry", "amount": 2})",
         3, 0.8f},
        {"two and a score",
         Goal + R"(CollectCandyGoal", "candyType": "Red", "amount": 10},)" + Goal +
             R"(CollectCookieGoal", "amount": 3},)" + Goal + R"(ReachScoreGoal", "score": 500})",
         2, 1.0f},
        {"score only", Goal + R"(ReachScoreGoal", "score": 500})", 0, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpLevel(c.goals);
        const auto elements = Elements();
        ASSERT_EQ(elements.size(), c.elements);
        // Looks at the group's real children, inactive ones too, since the HUD's list alone would
        // not reveal an old element still hanging in the scene.
        ASSERT_EQ(ui->goalGroup->GetComponentsInChildren<GoalUiElement>(engine::Inactive::Include).size(), c.elements);
        for (auto* element : elements) {
            EXPECT_FLOAT_EQ(element->GetObject().GetTransform().localScale.x, c.scale);
            EXPECT_FLOAT_EQ(element->GetObject().GetTransform().localScale.y, c.scale);
            EXPECT_EQ(element->GetObject().Parent(), ui->goalGroup.Get());
        }
    }
}

TEST_F(Hud, GoalsShowTheirPictureAndAmount) {
    SetUpLevel(Goal + R"(CollectCandyGoal", "candyType": "Blue", "amount": 7},)" + Goal +
               R"(DestroyAllChocolateGoal"},)" + Goal + R"(CollectCookieGoal", "amount": 3},)" + Goal +
               R"(CollectObstacleGoal", "obstacleType": "None", "amount": 2})");
    const auto elements = Elements();
    // Fatal on purpose: the loop below uses the element's index for the four expected rows as
    // well.
    ASSERT_EQ(elements.size(), 4u);
    struct Expected {
        const char* sprite;
        const char* amount;
        int target;
    };
    // Rows stand in the order of the goals above. The chocolate goal has no amount of its own, so
    // its target is 0 and its text is a word instead of a number.
    const Expected expected[] = {{"resources/Game/BlueCandy.png", "7", 7},
                                 {"resources/Game/Chocolate.png", "All", 0},
                                 {"resources/Game/Cookie1.png", "3", 3},
                                 // No picture "Game/None": the image stays as the template has it.
                                 {"", "2", 2}};
    for (std::size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(elements[i]->image->sprite, expected[i].sprite);
        EXPECT_EQ(elements[i]->amountText->text, expected[i].amount);
        EXPECT_EQ(elements[i]->targetAmount, expected[i].target);
        EXPECT_FALSE(elements[i]->tickImage->GetObject().ActiveSelf());
        EXPECT_FALSE(elements[i]->crossImage->GetObject().ActiveSelf());
    }
}

TEST_F(Hud, CountsGoDownTickOnceAndNeverBelowZero) {
    SetUpLevel(Goal + R"(CollectCandyGoal", "candyType": "Red", "amount": 10},)" + Goal +
               R"(CollectCherryAppleGoal", "amount": 2})");
    auto* red = Elements().at(0);
    auto* apples = Elements().at(1);
    auto& state = *board->gameState;

    // The state holds totals, not steps: 4 of 10 collected leaves 6 to show. The other goal counts
    // something else and must keep its 2.
    state.collectedCandies[Common::CandyColor::Red] = 4;
    ui->UpdateGoals(state);
    EXPECT_EQ(red->amountText->text, "6");
    EXPECT_EQ(apples->amountText->text, "2");

    // Icons still flying: the counts wait for them.
    ui->dooberCount = 1;
    // Two more than the goal asks for. While one icon is in flight the text stays at 6, and
    // neither the completion nor its sound may come early.
    state.collectedCandies[Common::CandyColor::Red] = 12;
    ui->UpdateGoals(state);
    EXPECT_EQ(red->amountText->text, "6");
    EXPECT_EQ(PlaysOf("ReachedGoal"), 0);

    ui->dooberCount = 0;
    // The second call brings the same state again and must not complete the goal twice. The total
    // of 12 is capped at the target of 10, so the text becomes 10 - 10 = 0 and not -2.
    ui->UpdateGoals(state);
    ui->UpdateGoals(state);
    EXPECT_EQ(red->currentAmount, 10);
    EXPECT_EQ(red->amountText->text, "0");
    EXPECT_TRUE(red->isCompleted);
    EXPECT_TRUE(red->tickImage->GetObject().ActiveSelf());
    // The tick takes the place of the number, so the text is hidden even though it has been set to
    // "0".
    EXPECT_FALSE(red->amountText->GetObject().ActiveSelf());
    EXPECT_FALSE(apples->isCompleted);
    EXPECT_EQ(PlaysOf("ReachedGoal"), 1);
}

TEST_F(Hud, AllChocolateGoneMarksTheChocolateGoalCompleted) {
    SetUpLevel(Goal + R"(DestroyAllChocolateGoal"})");
    auto* element = Elements().at(0);
    // The level keeps its goals by base class, and completed is read here on the chocolate goal
    // itself. Goal and HUD element each carry their own completed mark, and both must turn.
    auto* goal = dynamic_cast<Common::DestroyAllChocolateGoal*>(board->level->goals.at(0).get());
    ASSERT_NE(goal, nullptr);
    ui->UpdateGoals(*board->gameState);
    EXPECT_FALSE(goal->completed);
    EXPECT_FALSE(element->isCompleted);

    // This goal ends by a flag in the state, not by a count. The update is again sent twice, to
    // show that the sound plays once.
    board->gameState->destroyedAllChocolates = true;
    ui->UpdateGoals(*board->gameState);
    ui->UpdateGoals(*board->gameState);
    EXPECT_TRUE(goal->completed);
    EXPECT_TRUE(element->isCompleted);
    EXPECT_TRUE(element->tickImage->GetObject().ActiveSelf());
    EXPECT_EQ(PlaysOf("ReachedGoal"), 1);
}

// Two goals ask for red, so the lookup has two fitting elements and must give the first.
TEST_F(Hud, CollectedPiecesFlyToTheFirstElementOfTheirGoal) {
    SetUpLevel(Goal + R"(CollectCandyGoal", "candyType": "Red", "amount": 3},)" + Goal +
               R"(CollectCandyGoal", "candyType": "Red", "amount": 5},)" + Goal + R"(DestroyAllChocolateGoal"},)" +
               Goal + R"(CollectCookieGoal", "amount": 1})");
    const auto elements = Elements();
    // Takes column, then row, and asks the board at each call, so it also serves for the second
    // board set up below.
    auto pieceAt = [&](int x, int y) { return board->GetTile(x, y)->GetComponent<Common::Tile>(); };
    // Row 0 is "rgbyo": red at (0, 0), green at (1, 0).
    EXPECT_EQ(ui->GoalUiElementForTile(pieceAt(0, 0)), elements[0]);
    // A piece that no goal counts gives null, and so does a null piece; callers have to expect a
    // null result.
    EXPECT_EQ(ui->GoalUiElementForTile(pieceAt(1, 0)), nullptr);
    EXPECT_EQ(ui->GoalUiElementForTile(nullptr), nullptr);

    SetUpBoard(*board, LevelJson({"rC", "gb"}, 101,
                                 R"("availableColorWeights": {"Blue": 1}, "goals": [)" + Goal +
                                     R"(CollectSpecialBlockGoal", "specialBlockType": "Marshmallow", "amount": 1},)" +
                                     Goal + R"(DestroyAllChocolateGoal"}])"));
    // This board was set up without SetUpLevel, so the frame that frees the old elements has to be
    // run here. The elements vector above belongs to the first board and must not be used from
    // here on.
    halvorn_test::RunFrames(1);
    // The piece "C" at (1, 0) belongs to the chocolate goal, second in the list, and not to the
    // special block goal before it.
    EXPECT_EQ(ui->GoalUiElementForTile(pieceAt(1, 0)), ui->goalUiElements.at(1).Get());
}

TEST_F(Hud, LimitShowsMovesOrTimeInTheLargerFont) {
    ui->SetLimitType(Common::LimitType::Moves);
    ui->SetLimit(25);
    EXPECT_EQ(ui->limitTitleText->text, "MOVES");
    EXPECT_EQ(ui->limitText->text, "25");
    const int movesFont = ui->limitText->fontSize;
    // Only a difference from the time font is asked for, so the font for moves can change in the
    // scene without breaking this test.
    EXPECT_NE(movesFont, 110);

    ui->SetLimitType(Common::LimitType::Time);
    // Moves are passed as a number, time as text already formatted; SetLimit takes both.
    ui->SetLimit("0:59");
    EXPECT_EQ(ui->limitTitleText->text, "TIME");
    EXPECT_EQ(ui->limitText->fontSize, 110);
    EXPECT_EQ(ui->limitText->text, "0:59");

    EXPECT_FALSE(ui->TapToSkipTextActive());
    ui->SetTapToSkipTextActive(true);
    EXPECT_TRUE(ui->TapToSkipTextActive());
}

// ---- Booster bar ---------------------------------------------------------------------------

namespace {

class BoosterBarTest : public Hud {
protected:
    void SetUp() override {
        // Must come first: board is null until the base set-up has opened the level.
        Hud::SetUp();
        bar = board->boosterBar.Get();
        ASSERT_NE(bar, nullptr);
        scene = board->gameScene.Get();
        ASSERT_NE(scene, nullptr);
    }
    // Removes the stock a test has stored. The data folder is still there at this point, as
    // members are destroyed only after TearDown.
    void TearDown() override {
        engine::Prefs::DeleteAll();
        Hud::TearDown();
    }
    // Counts from 0 while the bar's fields count from 1: Button(0) is button1. The index is not
    // checked and must be 0 to 3; it equals the button's tool type and the number in its
    // num_boosters_ key.
    UI::BuyBoosterButton* Button(int i) const {
        const engine::Ref<UI::BuyBoosterButton> buttons[] = {bar->button1, bar->button2, bar->button3, bar->button4};
        return buttons[i].Get();
    }
    // False for an unset reference as well as for an inactive object.
    static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->ActiveSelf(); }

    UI::BoosterBar* bar = nullptr;
    Scenes::GameScene* scene = nullptr;
};

}  // namespace

TEST_F(BoosterBarTest, ButtonsShowTheOfferedToolsWithTheirStock) {
    // Stock is stored before the level is set up, because nothing afterwards tells the buttons
    // about it.
    engine::Prefs::SetInt("num_boosters_0", 3);
    engine::Prefs::SetInt("num_boosters_3", 1);
    SetUpLevel(Goal + R"(CollectCandyGoal", "candyType": "Red", "amount": 3})",
               R"(, "availableBoosters": {"Lollipop": true, "Bomb": true, "Switch": false, "ColorBomb": true})");
    struct Expected {
        bool shown;
        bool amountShown;
        bool moreShown;
        const char* amount;
    };
    // Tool 0 has 3 and tool 3 has 1, so they show amounts. Tool 1 is offered without stock and
    // shows the "more" group. Tool 2 is not offered, so the whole button is hidden and its groups
    // are not looked at.
    const Expected expected[] = {
        {true, true, false, "3"}, {true, false, true, ""}, {false, false, false, ""}, {true, true, false, "1"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* button = Button(i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(static_cast<int>(button->toolType), i);
        EXPECT_EQ(button->GetObject().ActiveSelf(), expected[i].shown);
        if (!expected[i].shown) continue;
        EXPECT_EQ(Shown(button->amountGroup), expected[i].amountShown);
        EXPECT_EQ(Shown(button->moreGroup), expected[i].moreShown);
        if (expected[i].amountShown) {
            EXPECT_EQ(button->amountText->text, expected[i].amount);
        }
    }
}

TEST_F(BoosterBarTest, CountsFollowPurchasesAndUses) {
    SetUpLevel(Goal + R"(CollectCandyGoal", "candyType": "Red", "amount": 3})",
               R"(, "availableBoosters": {"Lollipop": true, "Bomb": true, "Switch": true, "ColorBomb": true})");
    auto* bomb = Button(1);
    // A purchase of two, then two uses: the shop and the board tell the button the new stock.
    for (int stock : {2, 1, 0}) {
        SCOPED_TRACE(stock);
        bomb->UpdateAmount(stock);
        // The two groups exclude each other: stock of 2 or 1 shows the amount, 0 swaps it for
        // "more".
        EXPECT_EQ(Shown(bomb->amountGroup), stock != 0);
        EXPECT_EQ(Shown(bomb->moreGroup), stock == 0);
        if (stock != 0) {
            EXPECT_EQ(bomb->amountText->text, std::to_string(stock));
        }
    }
}

TEST_F(BoosterBarTest, APressArmsTheBoosterOrOpensThePurchase) {
    // Only tool 2 gets stock, so one level serves both outcomes of a press.
    engine::Prefs::SetInt("num_boosters_2", 1);
    SetUpLevel(Goal + R"(CollectCandyGoal", "candyType": "Red", "amount": 3})",
               R"(, "availableBoosters": {"Lollipop": true, "Bomb": true, "Switch": true, "ColorBomb": true})");
    auto* switchButton = Button(2);
    // Through the button the scene binds, as a tap would.
    switchButton->GetObject().GetComponent<engine::ui::Button>()->Press();
    EXPECT_TRUE(scene->boosterMode);
    EXPECT_EQ(scene->currentBoosterButton.Get(), switchButton);

    // Disarmed by hand, so that booster mode found on after the next press could only come from
    // that press.
    scene->boosterMode = false;
    scene->currentBoosterButton = nullptr;
    // No lollipops: the purchase opens instead, a frame later.
    Button(0)->GetObject().GetComponent<engine::ui::Button>()->Press();
    EXPECT_FALSE(scene->boosterMode);
    halvorn_test::RunFrames(1);
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(scene->currentPopups.empty());
    EXPECT_NE(scene->currentPopups.back()->GetComponent<Popups::BuyBoostersPopup>(), nullptr);
}

TEST(ComplimentTextTest, EachKindShowsItsWordAtItsSize) {
    engine::SceneObject* root = engine::SceneObject::Create("Compliment");
    engine::SceneObject* imageObject = engine::SceneObject::Create("Image", root);
    imageObject->AddComponent<engine::ui::RectTransform>();
    auto* image = imageObject->AddComponent<engine::ui::Image>();
    auto* compliment = root->AddComponent<UI::ComplimentText>();
    compliment->complimentImage = image;
    // Three sprites of distinct sizes from the game's own art.
    compliment->goodSprite = "resources/Art/Hud/Good.png";
    compliment->superSprite = "resources/Art/Hud/Super.png";
    compliment->yummySprite = "resources/Art/Hud/Tick.png";
    struct Case {
        UI::ComplimentType type;
        const char* sprite;
    };
    const auto saved = engine::Files::ContentPath();
    // The sprites are read from the source tree's content folder, so that CurrentSprite has a real
    // picture whose size can be compared.
    engine::Files::SetContentPath(std::filesystem::path(HALVORN_SOURCE_DIR) / "content");
    // The last case casts 7, which is none of the three kinds used before it, and expects the
    // super sprite as the fallback.
    for (const Case& c : {Case{UI::ComplimentType::Good, "resources/Art/Hud/Good.png"},
                          Case{UI::ComplimentType::Yummy, "resources/Art/Hud/Tick.png"},
                          Case{UI::ComplimentType::Super, "resources/Art/Hud/Super.png"},
                          Case{static_cast<UI::ComplimentType>(7), "resources/Art/Hud/Super.png"}}) {
        SCOPED_TRACE(c.sprite);
        compliment->SetComplimentType(c.type);
        EXPECT_EQ(image->sprite, c.sprite);
        const auto* sprite = image->CurrentSprite();
        ASSERT_NE(sprite, nullptr);
        // Choosing a kind also resizes the rectangle to the sprite's own region; otherwise a new
        // word would be stretched into the size of the one before.
        const auto size = imageObject->GetComponent<engine::ui::RectTransform>()->Size();
        EXPECT_EQ(size.x, sprite->region.w);
        EXPECT_EQ(size.y, sprite->region.h);
    }
    engine::Files::SetContentPath(saved);
}
