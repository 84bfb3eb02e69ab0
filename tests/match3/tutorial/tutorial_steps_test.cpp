// Tutorials built in code, away from the level scene: step order and the
// once-only end of a step, interruptable steps, conditions, duplicate names,
// and arrow steps choosing their target.
#include <gtest/gtest.h>

#include "engine/loop/Application.h"
#include "engine/ui/RectTransform.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"
#include "match3/tutorial/ArrowStep.h"
#include "match3/tutorial/Conditions.h"
#include "match3/tutorial/Tutorial.h"
#include "match3/tutorial/TutorialManager.h"
#include "match3/tutorial/TutorialTarget.h"
#include "match3/tutorial/UITutorialArrow.h"

using namespace Cobbleton::Game::Tutorial;
using State = Tutorial::TutorialState;

namespace {

class TutorialSteps : public testing::Test {
protected:
    void SetUp() override {
        engine::Application::Get().SetClock(std::make_unique<engine::VirtualClock>(1.0 / 30));
        manager = engine::SceneObject::Create("TutorialManager")->AddComponent<TutorialManager>();
    }

    // A tutorial object with one child step per entry.
    Tutorial* MakeTutorial(const std::string& name, std::vector<bool> interruptable) {
        auto* object = engine::SceneObject::Create(name);
        auto* tutorial = object->AddComponent<Tutorial>();
        for (std::size_t i = 0; i < interruptable.size(); ++i) {
            auto* step = engine::SceneObject::Create("Step" + std::to_string(i), object)->AddComponent<TutorialStep>();
            step->interruptable = interruptable[i];
            steps.push_back(step);
        }
        return tutorial;
    }

    TutorialManager* manager = nullptr;
    std::vector<TutorialStep*> steps;
};

}  // namespace

TEST_F(TutorialSteps, StepsRunInOrderAndEachEndsOnce) {
    auto* tutorial = MakeTutorial("Intro", {false, false});
    halvorn_test::RunFrames(1);
    ASSERT_EQ(tutorial->State, State::Active);
    EXPECT_TRUE(steps[0]->isActive);
    EXPECT_FALSE(steps[1]->isActive);
    EXPECT_EQ(manager->tutorialsByName.at("Intro").Get(), tutorial);

    steps[0]->End();
    EXPECT_EQ(tutorial->currentStepIndex, 1);
    EXPECT_TRUE(steps[1]->isActive);
    // The first step ending again is no longer current: nothing moves on.
    tutorial->FinishStep(steps[0]);
    EXPECT_EQ(tutorial->currentStepIndex, 1);

    steps[1]->End();
    EXPECT_EQ(tutorial->State, State::Completed);
}

TEST_F(TutorialSteps, AnInterruptableStepWithoutConditionsEndsAtItsFirstFixedStep) {
    auto* tutorial = MakeTutorial("Auto", {true, false});
    halvorn_test::RunFrames(1);
    ASSERT_EQ(tutorial->State, State::Active);
    ASSERT_TRUE(steps[0]->isActive);
    steps[0]->FixedUpdate();
    EXPECT_FALSE(steps[0]->isActive);
    EXPECT_TRUE(steps[1]->isActive);
    // Not interruptable: fixed steps leave it be.
    steps[1]->FixedUpdate();
    EXPECT_TRUE(steps[1]->isActive);
}

TEST_F(TutorialSteps, ConditionsHoldTheTutorialAndTheStepUntilTheyTurn) {
    auto* gate = engine::SceneObject::Create("Gate");
    gate->SetActive(false);
    auto* tutorial = MakeTutorial("Gated", {true});
    auto* visible = tutorial->GetObject().AddComponent<VisibleCondition>();
    visible->obj = gate;
    // The step waits while the gate shows: "not" turns the condition round.
    auto* hidden = steps[0]->GetObject().AddComponent<VisibleCondition>();
    hidden->obj = gate;
    hidden->not_ = true;

    halvorn_test::RunFrames(3);
    EXPECT_EQ(tutorial->State, State::Available);
    gate->SetActive(true);
    halvorn_test::RunFrames(1);
    ASSERT_EQ(tutorial->State, State::Active);
    EXPECT_TRUE(steps[0]->isActive);
    halvorn_test::RunFrames(3);
    EXPECT_TRUE(steps[0]->isActive);
    gate->SetActive(false);
    halvorn_test::RunFrames(2);
    EXPECT_EQ(tutorial->State, State::Completed);
}

TEST_F(TutorialSteps, ASecondTutorialOfTheSameNameIsNotRegistered) {
    auto* first = MakeTutorial("Twin", {false});
    halvorn_test::RunFrames(1);
    halvorn_test::ExpectError("There are multiple tutorials with the same name: Twin");
    auto* second = MakeTutorial("Twin", {false});
    halvorn_test::RunFrames(1);
    EXPECT_EQ(manager->tutorialsByName.at("Twin").Get(), first);
    // It still runs by itself.
    EXPECT_EQ(second->State, State::Active);
}

TEST_F(TutorialSteps, TheArrowPointsAtTheLastReferencesVisibleTargetAndItsPressContinues) {
    auto* canvas = engine::SceneObject::Create("Canvas");
    auto makeTarget = [&](const std::string& name, const std::string& tag) {
        auto* object = engine::SceneObject::Create(name, canvas);
        object->AddComponent<engine::ui::RectTransform>();
        auto* target = object->AddComponent<TutorialTarget>();
        target->tags = {tag};
        target->arrowDirection = TutorialTarget::ArrowDirection::Left;
        return target;
    };
    auto* shop = makeTarget("ShopButton", "shop");
    auto* play = makeTarget("PlayButton", "play");

    auto* arrowObject = engine::SceneObject::Create("Arrow", canvas);
    arrowObject->AddComponent<engine::ui::RectTransform>();
    auto* arrow = arrowObject->AddComponent<UITutorialArrow>();
    arrow->root = engine::SceneObject::Create("Root", arrowObject);
    for (auto* field : {&arrow->upArrow, &arrow->downArrow, &arrow->leftArrow, &arrow->rightArrow})
        *field = engine::SceneObject::Create("Direction", arrowObject);

    auto* tutorial = engine::SceneObject::Create("Guide")->AddComponent<Tutorial>();
    auto* step = engine::SceneObject::Create("Point", &tutorial->GetObject())->AddComponent<ArrowStep>();
    // The step is ready once the shop has been seen to ("Done" shows); until then it points.
    auto* done = engine::SceneObject::Create("Done");
    done->SetActive(false);
    step->GetObject().AddComponent<VisibleCondition>()->obj = done;
    auto* toShop =
        engine::SceneObject::Create("ToShop", &step->GetObject())->AddComponent<TaggedTutorialTargetReference>();
    toShop->tutorialTargetTags = {"shop"};
    auto* toPlay =
        engine::SceneObject::Create("ToPlay", &step->GetObject())->AddComponent<TaggedTutorialTargetReference>();
    toPlay->tutorialTargetTags = {"play"};

    halvorn_test::RunFrames(1);
    ASSERT_TRUE(step->isActive);
    // The last reference wins while its target shows, and it listens for the press.
    EXPECT_EQ(step->currentTarget.Get(), play);
    EXPECT_EQ(play->listeningTutorialElement.Get(), arrow);
    EXPECT_TRUE(arrow->leftArrow->ActiveSelf());
    EXPECT_FALSE(arrow->upArrow->ActiveSelf());

    // Its target hidden, the arrow falls back to the earlier reference, which does not listen.
    play->GetObject().SetActive(false);
    step->FixedUpdate();
    EXPECT_EQ(step->currentTarget.Get(), shop);
    EXPECT_FALSE(shop->listeningTutorialElement);

    play->GetObject().SetActive(true);
    step->FixedUpdate();
    ASSERT_EQ(step->currentTarget.Get(), play);
    // Not ready yet: a press changes nothing but stops the listening.
    play->OnPointerDown({});
    EXPECT_TRUE(step->isActive);
    play->listeningTutorialElement = arrow;
    done->SetActive(true);
    play->OnPointerDown({});
    EXPECT_FALSE(step->isActive);
    EXPECT_EQ(tutorial->State, State::Completed);
    EXPECT_FALSE(play->listeningTutorialElement);
}
