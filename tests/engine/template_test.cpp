// Templates: loading and caching, and copies whose references point into the copy.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace content_test {
namespace {

using TemplateTest = ContentTest;

// The full path, the bare name and a TemplateRef must all give the same pointer. Comparing
// addresses, not contents, is what shows that later loads return the cached template.
TEST_F(TemplateTest, LoadsOnceAndStaysOutOfEveryScene) {
    const engine::Template* popup = engine::Templates::Load("templates/Popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(engine::Templates::Load("Popup"), popup);
    EXPECT_EQ(engine::TemplateRef{"templates/Popup"}.Load(), popup);
    EXPECT_TRUE(popup->Root().IsTemplate());
    // References inside a template are already resolved after loading, and they point at the
    // template's own Button.
    EXPECT_EQ(popup->Root().GetComponent<Probe>()->peer.Get(),
              popup->Root().FindChild("Button")->GetComponent<Probe>());
    // Searching inactive objects too makes the miss mean absence from the scenes, not just an
    // object that is switched off.
    EXPECT_EQ(engine::SceneManager::FindObject("Popup", engine::Inactive::Include), nullptr);
    EXPECT_TRUE(Probe::journal.empty());  // templates never wake
}

TEST_F(TemplateTest, ResourcePathsAndFailures) {
    const engine::Template* screen = engine::Templates::Load("Prefabs/LoadingScreens/LoadingScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(engine::Resources::LoadTemplate("Prefabs/LoadingScreens/LoadingScreen"), screen);
    EXPECT_EQ(screen->Root().GetComponent<Probe>()->text, "loading");

    std::string error;
    EXPECT_EQ(engine::Templates::Load("templates/Nothing", &error), nullptr);
    EXPECT_EQ(error, "Template content/templates/Nothing.json: file not found");
    // A path that climbs out with .. is refused with its own message, not reported as a missing
    // file.
    EXPECT_EQ(engine::Templates::Load("../scenes/Good", &error), nullptr);
    EXPECT_EQ(error, "Template path '../scenes/Good' is not allowed");
    // TemplateRef::Load is given no error string, so its failure is expected in the log. The
    // expectation must be set before the call that logs.
    halvorn_test::ExpectError("file not found");
    EXPECT_EQ(engine::TemplateRef{"templates/Nothing"}.Load(), nullptr);
}

TEST_F(TemplateTest, CopyUnderAParentRemapsRefsIntoTheCopy) {
    const engine::Template* popup = engine::Templates::Load("templates/Popup");
    ASSERT_NE(popup, nullptr);
    engine::SceneObject* parent = engine::SceneObject::Create("Canvas");

    engine::SceneObject* copy = engine::Instantiate(*popup, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Popup(Clone)");
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_FALSE(copy->IsTemplate());

    auto* root = copy->GetComponent<Probe>();
    auto* button = copy->FindChild("Button")->GetComponent<Probe>();
    EXPECT_EQ(root->number, 10);
    EXPECT_EQ(root->peer.Get(), button);
    EXPECT_TRUE(button->GetObject().CompareTag("Tile"));  // tags are copied with the tree
    ASSERT_EQ(root->peers.size(), 2u);
    EXPECT_EQ(root->peers[0].Get(), button);
    // An empty entry keeps its slot, so the list still has two elements and the indexes of the
    // others don't shift.
    EXPECT_TRUE(root->peers[1].Empty());
    // Remapping also works upwards: the child's reference to the root becomes one to the copy's
    // root. The journal below shows peer=Button in the parent's Awake, so references are in place
    // before the first Awake runs.
    EXPECT_EQ(button->target.Get(), copy);
    // Awake and OnEnable at once, parent first; Start waits for the next frame.
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"Popup(Clone).Awake(peer=Button)", "Popup(Clone).OnEnable",
                                                        "Button.Awake(peer=null)", "Button.OnEnable"}));
    halvorn_test::RunFrames(1);
    // Four entries from waking plus one Start for each of the two probes; index 4 is therefore the
    // parent's Start.
    EXPECT_EQ(Probe::journal.size(), 6u);
    EXPECT_EQ(Probe::journal[4], "Popup(Clone).Start");
}

// Both references name objects outside the source tree, so they have no counterpart in the copy
// and must stay as they are instead of being cleared.
TEST_F(TemplateTest, CodeBuiltTreeKeepsRefsThatLeaveIt) {
    engine::SceneObject* outside = engine::SceneObject::Create("Outside");
    auto* outsideProbe = outside->AddComponent<Probe>();
    auto source = engine::SceneObject::CreateTemplateRoot("Card");
    auto* probe = source->AddComponent<Probe>();
    probe->target = engine::Ref<engine::SceneObject>(outside);
    probe->peer = engine::Ref<Probe>(outsideProbe);
    probe->text = "ace";
    Probe::journal.clear();

    engine::SceneObject* copy = engine::Instantiate(*source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetScene(), &engine::SceneManager::ActiveScene());
    EXPECT_EQ(copy->Parent(), nullptr);
    auto* copied = copy->GetComponent<Probe>();
    EXPECT_NE(copied, probe);
    EXPECT_EQ(copied->text, "ace");
    EXPECT_EQ(copied->target.Get(), outside);
    EXPECT_EQ(copied->peer.Get(), outsideProbe);
}

// Has no entry in the type registry, which is what the copy fails on.
struct Unregistered : engine::Component {};

TEST_F(TemplateTest, UnregisteredComponentsCannotBeCopied) {
    auto source = engine::SceneObject::CreateTemplateRoot("Odd");
    source->AddComponent<Unregistered>();
    halvorn_test::ExpectError("Instantiate Odd:");
    EXPECT_EQ(engine::Instantiate(*source), nullptr);
    // A refused copy must leave nothing behind, not even an inactive, partly built tree.
    EXPECT_EQ(engine::SceneManager::FindObject("Odd(Clone)", engine::Inactive::Include), nullptr);
}

}  // namespace
}  // namespace content_test
