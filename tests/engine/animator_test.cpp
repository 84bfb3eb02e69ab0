// Animation state machines: clips, parameters, transitions, events calling
// named methods, and state behaviours told when a state is left.
#include "engine/ui/Animator.h"

#include <gtest/gtest.h>

#include "engine/scene/Template.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Methods.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

using namespace engine::ui;
using Journal = std::vector<std::string>;

// The one journal that Listener and NoteExit both write to. It lives for the whole process, so
// SetUp clears it, or entries from an earlier test would appear in the exact comparisons below.
Journal& Log() {
    static Journal journal;
    return journal;
}

class Listener : public engine::Component {
public:
    void Ping(const std::string& argument) { Log().push_back("Ping(" + argument + ")"); }
};

class NoteExit : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const std::string& state) override { Log().push_back("enter " + state); }
    void OnStateExit(Animator&, const std::string& state) override { Log().push_back("exit " + state); }
};

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<Listener>("Tests.AnimListener");
    RegisterMethods<Listener>().Method("Ping", &Listener::Ping);
    StateBehaviours::Register<NoteExit>("Tests.NoteExit");
}

// The machine under test. Open leads from Hidden to Show, Close leads from the "Any" entry to
// Hide, and Hide goes back to Hidden by itself. The exit time of 1 counts clip lengths, not
// seconds, so with Hide's duration of 0.2 that return comes after 0.2 s. The order of the states
// matters too: the tests start in the first one and reach Show as states[1].
constexpr const char* kMenuAnimator = R"({
    "name": "Menu",
    "components": [
        {"type": "Engine.UI.CanvasGroup"},
        {"type": "Tests.AnimListener"},
        {"type": "Engine.UI.Animator",
         "parameters": [{"name": "Open", "type": "bool"}, {"name": "Close", "type": "trigger"}],
         "states": [
            {"name": "Hidden", "behaviours": ["Tests.NoteExit"],
             "clip": {"duration": 0, "curves": [{"property": "opacity", "keys": [{"time": 0, "value": [0]}]}]}},
            {"name": "Show", "behaviours": ["Tests.NoteExit"],
             "clip": {"duration": 1,
                      "curves": [{"property": "opacity", "keys": [{"time": 0, "value": [0]}, {"time": 1, "value": [1]}]},
                                 {"property": "scale", "keys": [{"time": 0, "value": [0.5]}, {"time": 1, "value": [1]}]}],
                      "events": [{"time": 0.5, "function": "Ping", "argument": "half"}, {"time": 1, "function": "Ping", "argument": "end"}]}},
            {"name": "Hide", "behaviours": ["Tests.NoteExit"], "clip": {"duration": 0.2}}
         ],
         "transitions": [
            {"from": "Hidden", "to": "Show", "conditions": [{"parameter": "Open", "mode": "if"}]},
            {"from": "Any", "to": "Hide", "conditions": [{"parameter": "Close"}]},
            {"from": "Hide", "to": "Hidden", "hasExitTime": true, "exitTime": 1}
         ]}
    ]
})";

class AnimatorTest : public testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        std::string error;
        view = engine::Templates::Parse(kMenuAnimator, "animator test", &error);
        // A parse failure ends SetUp here with the parser's message, before the null template is
        // dereferenced below.
        ASSERT_NE(view, nullptr) << error;
        object = engine::Instantiate(*view);
        animator = object->GetComponent<Animator>();
        group = object->GetComponent<CanvasGroup>();
    }
    std::unique_ptr<engine::Template> view;
    engine::SceneObject* object = nullptr;
    Animator* animator = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(AnimatorTest, TemplatesCarryTheMachineAndTheHasAnimatorTest) {
    EXPECT_TRUE(Animator::HasAnimator(*object));
    EXPECT_FALSE(Animator::HasAnimator(*engine::SceneObject::Create("Plain")));
    // A step of zero length is enough to enter the first state and apply its single key, which
    // sets the opacity to 0.
    animator->Step(0);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(AnimatorTest, ABoolOpensTheShowStateWhoseClipAnimatesAndFiresEvents) {
    animator->Step(0);
    animator->SetBool("Open", true);
    // The step that takes a transition gives none of its time to the new clip. Show stands at 0
    // after this call, so the next step of 0.25 puts it at 0.25 and not at 0.35.
    animator->Step(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Show");
    EXPECT_EQ(Log(), (Journal{"enter Hidden", "exit Hidden", "enter Show"}));
    animator->Step(0.25f);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    // A quarter of the way from 0.5 to 1: 0.5 + 0.25 * 0.5 = 0.625.
    EXPECT_FLOAT_EQ(object->GetTransform().localScale.x, 0.625f);
    // Show moves from 0.25 to 0.75 and passes the event at 0.5. The second step would reach 1.25,
    // beyond the clip's end, yet the event at 1 still fires once and the opacity stays at its last
    // key.
    animator->Step(0.5f);
    animator->Step(0.5f);
    EXPECT_EQ(Log(), (Journal{"enter Hidden", "exit Hidden", "enter Show", "Ping(half)", "Ping(end)"}));
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(AnimatorTest, ATriggerIsUsedOnceAndLeavingAStateTellsItsBehaviours) {
    animator->Play("Show");
    // Play enters Show at once and notes it, so the journal is emptied after the call to leave
    // just what the trigger causes.
    Log().clear();
    animator->SetTrigger("Close");
    // This step only enters Hide, whose clip still stands at 0. The two steps of 0.1 that follow
    // bring it to half its length and then to 0.2 / 0.2 = 1, the exit time.
    animator->Step(0.05f);
    EXPECT_EQ(animator->CurrentStateName(), "Hide");
    EXPECT_EQ(Log(), (Journal{"exit Show", "enter Hide"}));
    animator->Step(0.1f);  // the trigger was used: no second entry into Hide
    EXPECT_EQ(animator->CurrentStateName(), "Hide");
    animator->Step(0.1f);  // exit time reached
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
    EXPECT_EQ(Log(), (Journal{"exit Show", "enter Hide", "exit Hide", "enter Hidden"}));
}

TEST_F(AnimatorTest, TheFrameLoopAdvancesTheAnimator) {
    animator->SetBool("Open", true);
    // No test code calls Step here, so the frame loop has to do it. The opacity check needs at
    // least one frame after the one that enters Show, because the entering step leaves the clip at
    // 0.
    halvorn_test::RunFrames(3);  // 1/30 s each on the virtual clock
    EXPECT_EQ(animator->CurrentStateName(), "Show");
    EXPECT_GT(group->alpha, 0);
}

TEST_F(AnimatorTest, AnEventWithoutAReceiverIsAnErrorAndUnknownNamesAWarning) {
    // Replaces Show's events with one that names a method no component on the object has
    // registered.
    animator->states[1].clip.events = {{0.1f, "Nobody", ""}};
    animator->Play("Show");
    halvorn_test::ExpectError("AnimationEvent Nobody on Menu(Clone) has no receiver");
    // Passes 0.1, where the event lies. The expected error has to be announced before this call,
    // and it names the object with the suffix that instantiating gave it.
    animator->Step(0.2f);
    animator->SetBool("Missing", true);
    // An unknown state name is refused with a warning and leaves the machine where it was, which
    // the last check confirms.
    animator->Play("Nowhere");
    EXPECT_TRUE(halvorn_test::LogCapture::Current().Contains(engine::LogLevel::Warning, "no bool parameter Missing"));
    EXPECT_TRUE(halvorn_test::LogCapture::Current().Contains(engine::LogLevel::Warning, "no state Nowhere"));
    EXPECT_EQ(animator->CurrentStateName(), "Show");
}

}  // namespace
