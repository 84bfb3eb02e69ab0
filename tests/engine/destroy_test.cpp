/*
 * Checks the two stages of destroying an object or component. Destroy at once runs the callbacks,
 * makes references read as dead and takes the object out of lookups, while the memory stays until
 * the end of the frame. The tests follow the first stage through a journal that recording
 * components write to, and the second through LifetimeCounter::live, which falls when a Counted
 * component is really freed. RunFrames(1) is the step between the two.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/Application.h"
#include "engine/scene/Scene.h"
#include "halvorn_test/Fixtures.h"

namespace {

using engine::Ref;
using engine::SceneManager;
using engine::SceneObject;
using halvorn_test::LifetimeCounter;
using halvorn_test::RecordingComponent;
using halvorn_test::RunFrames;
using Journal = RecordingComponent::Journal;

// Ties the counter to the component's memory: live goes down when the component is freed, not when
// it is destroyed.
class Counted : public engine::Component {
public:
    LifetimeCounter counter;
};

// Destroys its own object inside Update and goes on using itself.
class SelfDestroyer : public RecordingComponent {
public:
    using RecordingComponent::RecordingComponent;
    // Written after the Destroy call on purpose: a write to a member is what a memory checker
    // would notice if the component had been freed too early.
    int updatesAfterDestroy = 0;
    void Update() override {
        RecordingComponent::Update();
        engine::Destroy(&GetObject());
        ++updatesAfterDestroy;  // still our memory until the end of the frame
        journal->push_back(std::string("alive=") + (IsAlive() ? "yes" : "no"));
    }
};

// Destroys another object when its own memory goes, as an owner of a helper
// object may.
class DestroysOnFree : public engine::Component {
public:
    Ref<SceneObject> other;
    // Runs while the engine is freeing objects. Get() gives null once the other object is dead, so
    // an object already destroyed is not destroyed again.
    ~DestroysOnFree() override {
        if (auto* object = other.Get()) engine::Destroy(object);
    }
};

TEST(Destroy, ReadsAsDeadAtOnceAndIsFreedAtTheEndOfTheFrame) {
    auto* parent = SceneObject::Create("Parent");
    auto* child = SceneObject::Create("Child", parent);
    Ref<Counted> component = child->AddComponent<Counted>();
    Ref<SceneObject> childRef = child;
    ASSERT_EQ(LifetimeCounter::live, 1);

    engine::Destroy(child);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(component);
    // A reference to a dead object reads as false but is not empty, so "was set and has died" can
    // be told from "was never set".
    EXPECT_FALSE(childRef.Empty());
    EXPECT_EQ(parent->ChildCount(), 0u);
    EXPECT_EQ(parent->FindChild("Child"), nullptr);
    EXPECT_EQ(SceneManager::FindObject("Child", engine::Inactive::Include), nullptr);
    EXPECT_EQ(parent->GetComponentInChildren<Counted>(), nullptr);
    // The callbacks and lookups are over, yet the component still occupies its memory until the
    // frame below has run.
    EXPECT_EQ(LifetimeCounter::live, 1);

    RunFrames(1);
    EXPECT_EQ(LifetimeCounter::live, 0);
}

TEST(Destroy, RunsDisableThenDestroyOverTheTreeComponentsBeforeChildren) {
    auto journal = std::make_shared<Journal>();
    auto* root = SceneObject::Create("Root");
    root->AddComponent<RecordingComponent>(journal, "root");
    auto* child = SceneObject::Create("Child", root);
    child->AddComponent<RecordingComponent>(journal, "child");
    auto* asleep = SceneObject::Create("Asleep", root);
    // Set inactive before the component is added; the other way round the component would have
    // woken and would owe callbacks.
    asleep->SetActive(false);
    asleep->AddComponent<RecordingComponent>(journal, "asleep");  // never woke: no callbacks
    auto* disabled = SceneObject::Create("Disabled", root)->AddComponent<RecordingComponent>(journal, "disabled");
    disabled->SetEnabled(false);
    // Drops what the setup wrote, so the journal below holds the effects of Destroy alone.
    journal->clear();

    engine::Destroy(root);
    // OnDisable goes over the whole tree before the first OnDestroy, and a parent comes before its
    // child. The disabled component was switched off earlier, so it gets OnDestroy without a
    // second OnDisable.
    EXPECT_EQ(*journal, (Journal{"root.OnDisable", "child.OnDisable", "root.OnDestroy", "child.OnDestroy",
                                 "disabled.OnDestroy"}));
    engine::Destroy(root);  // twice is harmless
    EXPECT_EQ(journal->size(), 5u);
}

TEST(Destroy, SelfDestroyInsideUpdateFinishesSafely) {
    auto journal = std::make_shared<Journal>();
    auto* object = SceneObject::Create("Self");
    auto* self = object->AddComponent<SelfDestroyer>(journal, "self");
    object->AddComponent<RecordingComponent>(journal, "sibling");
    auto* child = SceneObject::Create("Child", object);
    child->AddComponent<Counted>();
    journal->clear();

    RunFrames(1);
    // Both Starts come before the first Update. Destroy runs the callbacks inside the call, so
    // they stand before "alive=no", and the sibling loses its Update because it is dead before its
    // turn.
    EXPECT_EQ(*journal, (Journal{"self.Start", "sibling.Start", "self.Update", "self.OnDisable", "sibling.OnDisable",
                                 "self.OnDestroy", "sibling.OnDestroy", "alive=no"}));
    // The child carried the counter, so 0 shows that the tree was freed along with the destroyed
    // object.
    EXPECT_EQ(LifetimeCounter::live, 0);
    (void)self;  // freed now; ASan checks nothing touched it after the frame
    RunFrames(1);
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0u);
}

TEST(Destroy, AComponentAloneLeavesItsObjectAndSiblings) {
    auto journal = std::make_shared<Journal>();
    auto* object = SceneObject::Create("Object");
    Ref<RecordingComponent> doomed = object->AddComponent<RecordingComponent>(journal, "doomed");
    auto* counted = object->AddComponent<Counted>();
    journal->clear();

    // Passed as an engine::Object pointer, this destroys the component alone and not the object it
    // sits on.
    engine::Destroy(static_cast<engine::Object*>(doomed.Get()));
    EXPECT_FALSE(doomed);
    EXPECT_EQ(object->GetComponent<RecordingComponent>(), nullptr);
    EXPECT_EQ(object->GetComponent<Counted>(), counted);
    EXPECT_EQ(*journal, (Journal{"doomed.OnDisable", "doomed.OnDestroy"}));
    RunFrames(1);
    EXPECT_TRUE(object->IsAlive());
    EXPECT_EQ(object->LiveComponents().size(), 1u);
    EXPECT_TRUE(journal->size() == 2u);  // no Start or Update for the destroyed one
}

TEST(Destroy, ObjectsDestroyedWhileOthersAreFreedAreFreedInTheSameFrame) {
    // Taken as a baseline, so the check at the end is about the two counters added here.
    const int before = LifetimeCounter::live;
    auto* helper = SceneObject::Create("Helper");
    helper->AddComponent<Counted>();
    auto* owner = SceneObject::Create("Owner");
    // Freeing the owner destroys the helper in the middle of the clean-up. The helper has to be
    // freed in that same pass; left for the next frame, live would still be one above the
    // baseline.
    owner->AddComponent<DestroysOnFree>()->other = helper;
    owner->AddComponent<Counted>();
    engine::Destroy(owner);
    EXPECT_TRUE(helper->IsAlive());  // until the owner's memory goes
    RunFrames(1);
    EXPECT_EQ(LifetimeCounter::live, before);
}

TEST(Destroy, ObjectsLeftAtResetGetTheirDestroyCallbacks) {
    auto journal = std::make_shared<Journal>();
    SceneObject::Create("Left")->AddComponent<RecordingComponent>(journal, "left");
    auto* kept = SceneObject::Create("Kept");
    kept->AddComponent<RecordingComponent>(journal, "kept");
    kept->KeepAcrossSceneLoads();
    journal->clear();
    // No frame has run, so Reset itself has to deliver the callbacks. It also reaches the object
    // kept across scene loads, after the one that was not.
    engine::Application::Get().Reset();
    EXPECT_EQ(*journal, (Journal{"left.OnDisable", "left.OnDestroy", "kept.OnDisable", "kept.OnDestroy"}));
}

}  // namespace
