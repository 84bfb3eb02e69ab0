// Input state across frames and the scripted input that drives headless runs.
#include "engine/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/device/Battery.h"
#include "engine/device/LowMemory.h"
#include "engine/input/FrameInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/loop/Application.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

using namespace engine::input;

// Input is shared by the whole process, so each test resets it on both sides. Feed calls made
// between frames show up in the queries after the next RunFrames. A script set on the input member
// is played by RunFrames alone, with no further calls.
class InputTest : public testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    FrameInput input;
};

TEST_F(InputTest, DownAndUpLastOneFrameAndHeldLastsBetween) {
    Input::FeedPointer(PointerAction::Down, {10, 20});
    Input::FeedKey(Key::Escape, true);
    halvorn_test::RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_EQ(Input::MousePosition(), (engine::Vector2{10, 20}));
    // A frame with no new events ends the Down answers, while the held ones stay until a release.
    halvorn_test::RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    Input::FeedKey(Key::Escape, true);  // a repeat while held is no new press
    Input::FeedPointer(PointerAction::Up, {30, 40});
    halvorn_test::RunFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), (engine::Vector2{30, 40}));
}

TEST_F(InputTest, ScriptsReadAsAnArrayOrAsLines) {
    std::string error;
    // The events keep the order they are written in: the one for frame 2 stays ahead of the one
    // for frame 0.
    const auto array =
        ScriptedInput::Parse(R"([{"frame": 2, "type": "tap", "x": 5, "y": 6}, {"frame": 0, "type": "quit"}])", error);
    ASSERT_TRUE(array.has_value()) << error;
    ASSERT_EQ(array->size(), 2u);
    EXPECT_EQ((*array)[0].kind, ScriptedKind::Tap);
    EXPECT_EQ((*array)[0].position, (engine::Vector2{5, 6}));
    // Without the enclosing brackets each line is one event, and the blank line between them is
    // skipped.
    const auto lines = ScriptedInput::Parse(
        "{\"frame\": 1, \"type\": \"key\", \"key\": \"Escape\"}\n\n{\"frame\": 3, \"type\": \"pause\"}\n", error);
    ASSERT_TRUE(lines.has_value()) << error;
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ((*lines)[0].key, Key::Escape);
    EXPECT_EQ((*lines)[1].kind, ScriptedKind::Pause);
}

TEST_F(InputTest, MalformedScriptsAreRefusedWithTheReason) {
    // Depth must be refused with a message; a parser that recursed once per level could exhaust
    // the stack.
    const std::string deepArray = std::string(5000, '[') + std::string(5000, ']');
    // Otherwise a valid quit event, so the depth limit has to hold inside a member the event does
    // not need and in the line form too.
    const std::string deepLine = "{\"frame\": 1, \"type\": \"quit\", \"more\": " + deepArray + "}";
    // Each text is paired with a fragment its error must contain. 1e1000 does not fit a double and
    // fails in number parsing; 1e300 fits one but is beyond a float's range of about 3.4e38, and
    // is refused as a coordinate.
    const std::pair<std::string, std::string> cases[] = {
        {deepArray, "nesting deeper than"},
        {deepLine, "nesting deeper than"},
        {"[{\"frame\": 1, \"type\": \"tap\", \"x\": 1e1000, \"y\": 1}]", "number overflow"},
        {"[{\"frame\": 1, \"type\": \"tap\", \"x\": 1e300, \"y\": 1}]", "\"x\" and \"y\""},
        {"[{\"frame\": 1, \"type\": 7}]", "type"},
        {"[{\"type\": \"tap\", \"x\": 1, \"y\": 1}]", "frame"},
        {"[{\"frame\": 1, \"type\": \"jump\"}]", "unknown \"type\" 'jump'"},
        {"[{\"frame\": 1, \"type\": \"tap\"}]", "\"x\" and \"y\""},
        {"[{\"frame\": 1, \"type\": \"key\", \"key\": \"Banana\"}]", "unknown \"key\""},
        {"[{\"frame\": -1, \"type\": \"quit\"}]", "frame"},
        {"[{\"frame\": 1, \"type\": \"battery\"}]", "\"level\""},
        {"[{\"frame\": 1, \"type\": \"battery\", \"level\": \"full\"}]", "\"level\""},
        {"[{\"frame\": 1, \"type\": \"battery\", \"level\": 1.5}]", "at most 1"},
        {"{not json", "parse"},
    };
    for (const auto& [text, fragment] : cases) {
        std::string error;
        EXPECT_FALSE(ScriptedInput::Parse(text, error).has_value()) << text.substr(0, 80);
        EXPECT_NE(error.find(fragment), std::string::npos) << text.substr(0, 80) << " -> " << error;
    }
}

// Frames are counted from 0. Both events fall in frame 1, and the tap supplies its own release in
// frame 2 without a script entry for it.
TEST_F(InputTest, AScriptedTapPressesAtItsFrameAndReleasesOnTheNext) {
    input.SetScript(std::make_unique<ScriptedInput>(std::vector<ScriptedEvent>{
        {1, ScriptedKind::Tap, {7, 8}, Key::Escape}, {1, ScriptedKind::Key, {}, Key::Escape}}));
    std::vector<std::string> seen;
    for (int frame = 0; frame < 4; ++frame) {
        halvorn_test::RunFrames(1);
        std::string s = std::to_string(frame) + ":";
        if (Input::GetMouseButtonDown(0)) s += " down";
        if (Input::GetMouseButtonUp(0)) s += " up";
        if (Input::GetKeyDown(Key::Escape)) s += " back";
        seen.push_back(s);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0:", "1: down back", "2: up", "3:"}));
    EXPECT_TRUE(input.Script()->Finished());
}

// A drag: the press, the pointer moving while held, the release elsewhere.
TEST_F(InputTest, AScriptedDragMovesThePointerWhileItIsHeld) {
    std::string error;
    // Unlike a tap, a down event has no release of its own: the button stays held through the move
    // until the up event.
    auto events = ScriptedInput::Parse(R"([{"frame": 0, "type": "down", "x": 10, "y": 10},
        {"frame": 1, "type": "move", "x": 40, "y": 12}, {"frame": 2, "type": "up", "x": 40, "y": 12}])",
                                       error);
    ASSERT_TRUE(events.has_value()) << error;
    input.SetScript(std::make_unique<ScriptedInput>(std::move(*events)));
    std::vector<std::string> seen;
    for (int frame = 0; frame < 3; ++frame) {
        halvorn_test::RunFrames(1);
        const auto at = Input::MousePosition();
        // The cast drops the decimals that to_string would print for a float, so 40 reads as "40"
        // and not "40.000000".
        std::string s = std::to_string(frame) + ": " + std::to_string(static_cast<int>(at.x));
        if (Input::GetMouseButtonDown(0)) s += " down";
        if (Input::GetMouseButton(0)) s += " held";
        if (Input::GetMouseButtonUp(0)) s += " up";
        seen.push_back(s);
    }
    // The press frame counts as both down and held, the release frame as up only.
    EXPECT_EQ(seen, (std::vector<std::string>{"0: 10 down held", "1: 40 held", "2: 40 up"}));
}

TEST_F(InputTest, ScriptedPauseResumeAndQuitReachTheApplication) {
    auto journal = std::make_shared<halvorn_test::RecordingComponent::Journal>();
    auto* recorder = engine::SceneObject::Create("Rec")->AddComponent<halvorn_test::RecordingComponent>(journal, "rec");
    // Updates would add entries frame by frame and break the exact sequence compared below.
    recorder->recordUpdates = false;
    input.SetScript(
        std::make_unique<ScriptedInput>(std::vector<ScriptedEvent>{{1, ScriptedKind::Pause, {}, Key::Escape},
                                                                   {2, ScriptedKind::Resume, {}, Key::Escape},
                                                                   {3, ScriptedKind::Quit, {}, Key::Escape}}));
    engine::Application::Get().Run(10);
    // Comparing the whole journal checks order and count together: a second pause or quit call
    // would fail it.
    EXPECT_EQ(*journal, (halvorn_test::RecordingComponent::Journal{"rec.Awake", "rec.OnEnable", "rec.Start",
                                                                   "rec.Pause(true)", "rec.Pause(false)", "rec.Quit"}));
    EXPECT_TRUE(engine::Application::Get().QuitRequested());
}

TEST_F(InputTest, AMissingScriptFileIsAnError) {
    halvorn_test::ExpectError("Input script /nonexistent/script.json not found");
    EXPECT_EQ(ScriptedInput::Load("/nonexistent/script.json"), nullptr);
}

TEST_F(InputTest, ScriptedLowMemoryRaisesTheNoticeAndBatterySetsTheLevelAtTheirFrames) {
    std::string error;
    const auto events = ScriptedInput::Parse(R"([{"frame": 1, "type": "battery", "level": 0.8},
                                                 {"frame": 2, "type": "lowmemory"},
                                                 {"frame": 3, "type": "lowmemory"},
                                                 {"frame": 3, "type": "battery", "level": -1}])",
                                             error);
    ASSERT_TRUE(events.has_value()) << error;
    input.SetScript(std::make_unique<ScriptedInput>(*events));
    int notices = 0;
    // The handler captures a local by reference, so it must be removed before the test returns.
    const auto token = engine::LowMemory::Notice().Add([&] { ++notices; });
    std::vector<std::pair<int, float>> seen;  // notices so far and the level, after each frame
    for (int frame = 0; frame < 5; ++frame) {
        halvorn_test::RunFrames(1);
        seen.emplace_back(notices, engine::Battery::Level());
    }
    engine::LowMemory::Notice().Remove(token);
    // Drops the scripted level, which would otherwise outlast this test.
    engine::Battery::OverrideLevel(std::nullopt);
    const float platform = seen[0].second;  // whatever this machine says before the script does
    // Both kinds of event act in their own frame and last: 0.8 set in frame 1 still holds in frame
    // 2, and frame 3 raises the second notice and sets -1, the value for an unknown level.
    EXPECT_EQ(seen, (std::vector<std::pair<int, float>>{{0, platform}, {0, 0.8f}, {1, 0.8f}, {2, -1.0f}, {2, -1.0f}}));
}

TEST(Battery, PowerInformationBecomesAFractionOrUnknown) {
    // The power state is weighed along with the percentage: no battery at 100 and unknown at 50
    // both give -1. With a battery, 40 becomes 0.4 and a percentage of -1 stays unknown, but 0 is
    // a real level.
    const struct {
        SDL_PowerState state;
        int percent;
        float level;
    } cases[] = {
        {SDL_POWERSTATE_ON_BATTERY, 40, 0.4f},   {SDL_POWERSTATE_CHARGING, 100, 1.0f},
        {SDL_POWERSTATE_CHARGED, 0, 0.0f},       {SDL_POWERSTATE_ON_BATTERY, -1, -1.0f},
        {SDL_POWERSTATE_NO_BATTERY, 100, -1.0f}, {SDL_POWERSTATE_UNKNOWN, 50, -1.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(engine::BatteryLevelFromPowerInfo(c.state, c.percent), c.level) << c.state << " " << c.percent;
    // This machine answers a fraction, or unknown (a desktop without a battery).
    EXPECT_LE(engine::Battery::Level(), 1.0f);
    // An override takes precedence over the platform's answer until nullopt clears it.
    engine::Battery::OverrideLevel(0.25f);
    EXPECT_FLOAT_EQ(engine::Battery::Level(), 0.25f);
    engine::Battery::OverrideLevel(std::nullopt);
}

}  // namespace
