/*
 * Checks the object tree that the engine is built on: how transforms combine, how parents,
 * siblings and scenes hold objects, how components are looked up and when their callbacks run.
 * Objects go into the active scene when they are created, and several tests compare its exact
 * roots or scene count, so they rely on starting from an empty default scene. For callbacks,
 * recording components write lines such as "a.Awake" to a journal shared by the test, which is
 * often cleared after the setup so that just the step of interest is compared in order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

using engine::Inactive;
using engine::SceneManager;
using engine::SceneObject;
using engine::Vector3;
using halvorn_test::RecordingComponent;

// An interface outside the Component hierarchy. The lookup test finds a component through it,
// which works for Derived because that class inherits from both sides.
struct Marker {
    virtual ~Marker() = default;
};
class Base : public engine::Component {};
class Derived : public Base, public Marker {};
class Other : public engine::Component {};

// Compares with a small tolerance, since rotating goes through sines and cosines that are not
// exact in floating point.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

TEST(Transform, WorldPositionComposesScaleRotationTranslation) {
    auto* parent = SceneObject::Create("Parent");
    parent->GetTransform().localPosition = {10, 0, 0};
    parent->GetTransform().localRotation = 90;
    parent->GetTransform().localScale = {2, 2, 1};
    auto* child = SceneObject::Create("Child", parent);
    child->GetTransform().localPosition = {1, 0, 5};

    // Scale comes first, then rotation, then translation: {1, 0, 5} becomes {2, 0, 5}, a quarter
    // turn makes it {0, 2, 5}, and the parent's position gives {10, 2, 5}.
    ExpectNear(child->Position(), {10, 2, 5});
    ExpectNear(child->LossyScale(), {2, 2, 1});

    child->SetPosition({0, 0, 0});
    ExpectNear(child->Position(), {0, 0, 0});
    // Setting the world position runs the same steps backwards: {0, 0, 0} minus the parent's
    // position is {-10, 0, 0}, turning back by 90 degrees gives {0, 10, 0}, and halving it gives
    // {0, 5, 0}.
    ExpectNear(child->GetTransform().localPosition, {0, 5, 0});
}

TEST(Transform, SetParentCanKeepTheWorldPosition) {
    auto* a = SceneObject::Create("A");
    a->GetTransform().localPosition = {3, 4, 0};
    auto* b = SceneObject::Create("B");
    b->GetTransform().localPosition = {-1, 1, 0};
    b->GetTransform().localRotation = 30;

    // With true the world placement stays and the local values are recomputed, so the local
    // rotation becomes 0 - 30 = -30 to cancel the new parent's.
    a->SetParent(b, true);
    ExpectNear(a->Position(), {3, 4, 0});
    EXPECT_NEAR(a->GetTransform().localRotation, -30, 1e-4);

    // With false the local values stay as they are. Without a parent they are the world values, so
    // the object may jump.
    a->SetParent(nullptr, false);
    ExpectNear(a->Position(), a->GetTransform().localPosition);
}

TEST(Hierarchy, ParentsChildrenSiblingsAndRoots) {
    auto* root = SceneObject::Create("Root");
    auto* a = SceneObject::Create("A", root);
    auto* b = SceneObject::Create("B", root);
    auto* c = SceneObject::Create("C", root);
    EXPECT_EQ(root->Children(), (std::vector<SceneObject*>{a, b, c}));
    EXPECT_EQ(b->SiblingIndex(), 1);

    // Moving a sibling shifts the others along without changing their order among themselves.
    c->SetSiblingIndex(0);
    EXPECT_EQ(root->Children(), (std::vector<SceneObject*>{c, a, b}));
    EXPECT_EQ(root->Child(2), b);

    // An object without a parent becomes a root of the scene and is placed after the existing
    // roots. Giving it a parent again below takes it out of that list.
    a->SetParent(nullptr);
    EXPECT_EQ(root->ChildCount(), 2u);
    auto roots = SceneManager::ActiveScene().RootObjects();
    EXPECT_EQ(roots, (std::vector<SceneObject*>{root, a}));
    EXPECT_EQ(a->GetScene(), &SceneManager::ActiveScene());

    a->SetParent(b);
    EXPECT_EQ(a->Parent(), b);
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 1u);
}

TEST(Hierarchy, RefusesToMoveUnderItsOwnDescendant) {
    halvorn_test::ExpectError("under its own descendant");
    auto* root = SceneObject::Create("Root");
    auto* child = SceneObject::Create("Child", root);
    // Allowing this would tie the tree into a loop. The move is refused with an error, and both
    // existing links stay as they were.
    root->SetParent(child);
    EXPECT_EQ(child->Parent(), root);
    EXPECT_EQ(root->Parent(), nullptr);
}

TEST(Hierarchy, FindChildByNameOrPath) {
    auto* root = SceneObject::Create("Root");
    auto* ui = SceneObject::Create("UI", root);
    auto* button = SceneObject::Create("Button", ui);
    ui->SetActive(false);  // finding children includes inactive ones

    EXPECT_EQ(root->FindChild("UI"), ui);
    EXPECT_EQ(root->FindChild("UI/Button"), button);
    // A bare name is matched against direct children, so a grandchild needs its path, with one
    // level per part. An empty name finds nothing.
    EXPECT_EQ(root->FindChild("Button"), nullptr);
    EXPECT_EQ(root->FindChild("UI/Missing"), nullptr);
    EXPECT_EQ(root->FindChild(""), nullptr);
}

TEST(Components, LookupsHonourInheritanceInterfacesAndActivity) {
    auto* root = SceneObject::Create("Root");
    auto* derived = root->AddComponent<Derived>();
    auto* other = root->AddComponent<Other>();
    auto* child = SceneObject::Create("Child", root);
    auto* childBase = child->AddComponent<Base>();
    child->SetActive(false);

    // A lookup by a base class or an interface finds the derived component. Lookups through the
    // children skip inactive objects unless told to include them, and list the object's own
    // components first.
    EXPECT_EQ(root->GetComponent<Base>(), derived);
    EXPECT_EQ(root->GetComponent<Marker>(), derived);
    EXPECT_EQ(root->GetComponent<Other>(), other);
    EXPECT_EQ(root->GetComponents<engine::Component>().size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Base>(), (std::vector<Base*>{derived}));
    EXPECT_EQ(root->GetComponentsInChildren<Base>(Inactive::Include), (std::vector<Base*>{derived, childBase}));
    // The search upwards works from an inactive child as well.
    EXPECT_EQ(child->GetComponentInParent<Other>(), other);
}

TEST(Components, ToStringNamesObjectAndType) {
    auto* o = SceneObject::Create("Boot");
    auto* c = o->AddComponent<Other>();
    // The type is shown by its readable name with dots between the scopes.
    EXPECT_EQ(c->ToString(), "Boot ((anonymous namespace).Other)");
    EXPECT_EQ(o->ToString(), "Boot (SceneObject)");
    o->SetName("Renamed");
    // A component has no name of its own but reports its object's, so renaming the object shows at
    // once.
    EXPECT_EQ(c->Name(), "Renamed");
}

TEST(Components, AddCallsAwakeThenOnEnableOnlyWhenActive) {
    auto journal = std::make_shared<RecordingComponent::Journal>();
    auto* active = SceneObject::Create("Active");
    active->AddComponent<RecordingComponent>(journal, "a");
    auto* inactive = SceneObject::Create("Inactive");
    inactive->SetActive(false);
    inactive->AddComponent<RecordingComponent>(journal, "i");
    // Awake and OnEnable run inside AddComponent, with no frame needed. The component on the
    // inactive object has written nothing yet.
    EXPECT_EQ(*journal, (RecordingComponent::Journal{"a.Awake", "a.OnEnable"}));

    // An inactive object's components sleep until it is switched on.
    inactive->SetActive(true);
    EXPECT_EQ(*journal, (RecordingComponent::Journal{"a.Awake", "a.OnEnable", "i.Awake", "i.OnEnable"}));
}

TEST(Components, ActivationRunsEnableAndDisableDepthFirst) {
    auto journal = std::make_shared<RecordingComponent::Journal>();
    auto* root = SceneObject::Create("Root");
    root->AddComponent<RecordingComponent>(journal, "root");
    auto* a = SceneObject::Create("A", root);
    a->AddComponent<RecordingComponent>(journal, "a");
    auto* a1 = SceneObject::Create("A1", a);
    a1->AddComponent<RecordingComponent>(journal, "a1");
    auto* b = SceneObject::Create("B", root);
    // This component is switched off by itself, and the object "Off" below by its own flag.
    // Neither was enabled through the root, so neither may appear when the root is switched.
    b->AddComponent<RecordingComponent>(journal, "b")->SetEnabled(false);
    auto* off = SceneObject::Create("Off", root);
    off->SetActive(false);
    off->AddComponent<RecordingComponent>(journal, "off");
    journal->clear();

    root->SetActive(false);
    // A parent comes before its children, and a whole branch is finished before the next sibling.
    EXPECT_EQ(*journal, (RecordingComponent::Journal{"root.OnDisable", "a.OnDisable", "a1.OnDisable"}));
    EXPECT_FALSE(a1->ActiveInHierarchy());
    // Switching off the root leaves the flags of its descendants alone. That is how switching it
    // on again restores just those that were active before, without a second Awake.
    EXPECT_TRUE(a1->ActiveSelf());
    journal->clear();

    root->SetActive(true);
    EXPECT_EQ(*journal, (RecordingComponent::Journal{"root.OnEnable", "a.OnEnable", "a1.OnEnable"}));
    journal->clear();

    b->GetComponent<RecordingComponent>()->SetEnabled(true);
    // Enabling what is already enabled does nothing, so a single OnEnable is expected for the two
    // calls.
    b->GetComponent<RecordingComponent>()->SetEnabled(true);
    EXPECT_EQ(*journal, (RecordingComponent::Journal{"b.OnEnable"}));
}

TEST(Components, ReparentingUnderAnInactiveObjectDisables) {
    auto journal = std::make_shared<RecordingComponent::Journal>();
    auto* off = SceneObject::Create("Off");
    off->SetActive(false);
    auto* moving = SceneObject::Create("Moving");
    moving->AddComponent<RecordingComponent>(journal, "m");
    journal->clear();
    // The moved object's own flag stays on, but its new parent makes it inactive in the hierarchy,
    // so its components are disabled during the call. Taking it out again enables them.
    moving->SetParent(off);
    moving->SetParent(nullptr);
    EXPECT_EQ(*journal, (RecordingComponent::Journal{"m.OnDisable", "m.OnEnable"}));
}

TEST(Templates, BelongToNoSceneAndRunNoCallbacks) {
    auto journal = std::make_shared<RecordingComponent::Journal>();
    auto root = SceneObject::CreateTemplateRoot("Popup");
    // The root is held by an owning pointer, and a child created under it becomes part of the
    // template too, which is why adding a component here does not wake it.
    auto* child = SceneObject::Create("Panel", root.get());
    child->AddComponent<RecordingComponent>(journal, "t");
    EXPECT_TRUE(root->IsTemplate());
    EXPECT_TRUE(child->IsTemplate());
    EXPECT_EQ(child->GetScene(), nullptr);
    EXPECT_TRUE(journal->empty());
    // Even a search that includes inactive objects misses it, as the search goes through scenes
    // and a template is in none.
    EXPECT_EQ(SceneManager::FindObject("Panel", Inactive::Include), nullptr);
}

TEST(Scenes, FindObjectSearchesLoadedScenesInOrderThenTheKeptScene) {
    auto* first = SceneObject::Create("Target");
    first->SetActive(false);
    auto& level = SceneManager::CreateScene("Level");
    SceneManager::SetActiveScene(level);
    auto* holder = SceneObject::Create("Holder");
    auto* second = SceneObject::Create("Target", holder);
    auto* kept = SceneObject::Create("Kept");
    // Moves the object out of the level and into the kept scene, where searches still find it.
    kept->KeepAcrossSceneLoads();

    // The default scene is searched first, but its "Target" is inactive and is passed over, so the
    // nested one in the level is found. Including inactive objects makes the first one win.
    EXPECT_EQ(SceneManager::FindObject("Target"), second);
    EXPECT_EQ(SceneManager::FindObject("Target", Inactive::Include), first);
    EXPECT_EQ(SceneManager::FindObject("Kept"), kept);
    EXPECT_EQ(kept->GetScene(), &SceneManager::KeptScene());
    EXPECT_EQ(SceneManager::FindObject("Nobody"), nullptr);
}

TEST(Scenes, UnloadDestroysTheObjectsAndKeepsTheKeptOnes) {
    auto journal = std::make_shared<RecordingComponent::Journal>();
    auto& level = SceneManager::CreateScene("Level");
    SceneManager::SetActiveScene(level);
    // The reference turns false when its object is destroyed, so it can still be tested after the
    // unload, when a plain pointer would dangle.
    engine::Ref<SceneObject> board = SceneObject::Create("Board");
    board->AddComponent<RecordingComponent>(journal, "board");
    auto* manager = SceneObject::Create("Manager");
    manager->KeepAcrossSceneLoads();
    journal->clear();

    SceneManager::UnloadScene(level);
    EXPECT_FALSE(board);
    // Destruction happens within the unload call, with no frame in between, and components are
    // disabled before they are destroyed.
    EXPECT_EQ(*journal, (RecordingComponent::Journal{"board.OnDisable", "board.OnDestroy"}));
    // The unloaded scene was the active one, so the default scene takes over. The kept scene is
    // not counted among the loaded ones, which leaves one.
    EXPECT_EQ(&SceneManager::ActiveScene(), &SceneManager::DefaultScene());
    EXPECT_EQ(SceneManager::FindObject("Manager"), manager);
    EXPECT_EQ(SceneManager::LoadedScenes().size(), 1u);
    halvorn_test::RunFrames(1);
}

TEST(Scenes, TheLastSceneAndRootlessKeepsAreRefused) {
    halvorn_test::ExpectError("last loaded scene");
    // The refusal logs an error and keeps the scene loaded, so there is still a scene for new
    // objects to go into.
    SceneManager::UnloadScene(SceneManager::DefaultScene());
    EXPECT_EQ(SceneManager::LoadedScenes().size(), 1u);

    auto* parent = SceneObject::Create("Parent");
    auto* child = SceneObject::Create("Child", parent);
    // Keeping works on whole trees from their root. For a child the call changes nothing, and the
    // object stays in its parent's scene.
    child->KeepAcrossSceneLoads();
    EXPECT_EQ(child->GetScene(), &SceneManager::DefaultScene());
}

}  // namespace
