// The asset loader: completion on a later frame, unknown keys, the failure hook, labels, release, resources.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/threads/Threads.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace content_test {
namespace {

using AssetsTest = ContentTest;

TEST_F(AssetsTest, KeyLoadCompletesOnALaterFrame) {
    int completions = 0;
    auto handle = engine::Assets::LoadAsync("notes", [&](const engine::AssetOperation&) { ++completions; });
    // Running the queued main-thread work must not finish the load. It takes a frame, and until
    // then the status is None.
    engine::MainThreadDispatcher::Drain();
    EXPECT_FALSE(handle->IsDone());
    EXPECT_EQ(handle->Status(), engine::AssetStatus::None);

    halvorn_test::RunFrames(1);
    ASSERT_EQ(handle->Status(), engine::AssetStatus::Succeeded);
    EXPECT_EQ(completions, 1);
    ASSERT_NE(handle->Result(), nullptr);
    EXPECT_EQ(handle->Result()->Key(), "notes");
    EXPECT_EQ(handle->Result()->Name(), "notes");
    EXPECT_EQ(handle->Result()->Text(), "first notes");

    // Releasing takes the result away from the handle itself, so whatever is needed from the asset
    // must be read before this call.
    engine::Assets::Release(handle);
    EXPECT_EQ(handle->Result(), nullptr);
}

// Asks in its first Update and notes, each later frame, whether the load is done.
struct Asker : engine::Component {
    // Empty until the first Update, which is how that method knows whether it still has to ask.
    engine::AssetHandle handle;
    std::vector<std::string> notes;
    void Update() override {
        if (!handle) handle = engine::Assets::LoadAsync("notes");
        notes.push_back(std::string("Update:") + (handle->IsDone() ? "done" : "pending"));
    }
    void LateUpdate() override { notes.push_back(std::string("Late:") + (handle->IsDone() ? "done" : "pending")); }
};

// The first frame must read pending in both Update and LateUpdate, so a load cannot finish between
// two phases of the frame that asked for it. In the second frame it is done before Update runs, so
// components see one answer throughout a frame.
TEST_F(AssetsTest, LoadAskedInsideAFrameIsNotDoneInThatFrame) {
    auto* asker = engine::SceneObject::Create("Asker")->AddComponent<Asker>();
    halvorn_test::RunFrames(2);
    EXPECT_EQ(asker->notes, (std::vector<std::string>{"Update:pending", "Late:pending", "Update:done", "Late:done"}));
}

// Keys are matched against the manifest as plain text. A word that is not listed, something shaped
// like a file path and a path that climbs out of its folder therefore get the same refusal.
TEST_F(AssetsTest, KeysNeverBecomePaths) {
    for (const char* key : {"nothing", "texts/notes.txt", "../content/texts/notes.txt"}) {
        const std::string error = std::string("Asset key '") + key + "' is not in the asset manifest.";
        // The same sentence is expected in the log and in the handle's Error, so changing its
        // wording in the loader breaks both checks.
        halvorn_test::ExpectError(error);
        auto handle = engine::Assets::LoadAsync(key);
        halvorn_test::RunFrames(1);
        EXPECT_EQ(handle->Status(), engine::AssetStatus::Failed);
        EXPECT_EQ(handle->Error(), error);
        EXPECT_EQ(handle->Result(), nullptr);
    }
}

TEST_F(AssetsTest, FailHookFailsOnlyTheNextLoad) {
    // The hook is used up by one load. The second load of the same key, with nothing reset in
    // between, reads the asset normally.
    engine::Assets::FailNextLoad("notes");
    halvorn_test::ExpectError("Asset 'notes' failed to load");
    auto failed = engine::Assets::LoadAsync("notes");
    halvorn_test::RunFrames(1);
    EXPECT_EQ(failed->Status(), engine::AssetStatus::Failed);
    auto next = engine::Assets::LoadAsync("notes");
    halvorn_test::RunFrames(1);
    EXPECT_EQ(next->Status(), engine::AssetStatus::Succeeded);
}

TEST_F(AssetsTest, LabelLoadCallsBackForEachAssetThenCompletes) {
    std::vector<std::string> seen;
    bool completedAfterCallbacks = false;
    // The completion callback looks at how many assets have been seen when it runs. The flag
    // becomes true only if both per-asset callbacks came first, so calling back in the other order
    // would leave it false.
    auto handle = engine::Assets::LoadByLabelAsync(
        "texts", [&](const engine::Asset& asset) { seen.push_back(asset.Key() + "=" + asset.Text()); },
        [&](const engine::AssetOperation&) { completedAfterCallbacks = seen.size() == 2; });
    // As with a single key, draining the queue delivers nothing. The per-asset callbacks also wait
    // for the frame.
    engine::MainThreadDispatcher::Drain();
    EXPECT_TRUE(seen.empty());
    halvorn_test::RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"notes=first notes", "more notes=more"}));
    EXPECT_TRUE(completedAfterCallbacks);
    EXPECT_EQ(handle->Status(), engine::AssetStatus::Succeeded);
    EXPECT_EQ(handle->Results().size(), 2u);
}

// Three ways for a label load to fail, all settled by one frame: a listed key whose file is
// missing, a label that no key carries, and a member made to fail by the hook. A null per-asset
// callback is accepted.
TEST_F(AssetsTest, LabelLoadFailsWhenAMemberFailsOrNoKeyHasIt) {
    halvorn_test::ExpectError("Asset 'lost': file content/texts/lost.txt not found");
    auto broken = engine::Assets::LoadByLabelAsync("broken", nullptr);
    halvorn_test::ExpectError("Asset label 'none' is not in the asset manifest.");
    auto none = engine::Assets::LoadByLabelAsync("none", nullptr);
    engine::Assets::FailNextLoad("more notes");
    halvorn_test::ExpectError("Asset 'more notes' failed to load");
    std::vector<std::string> seen;
    auto partial = engine::Assets::LoadByLabelAsync("texts", [&](const engine::Asset& a) { seen.push_back(a.Key()); });
    halvorn_test::RunFrames(1);
    EXPECT_EQ(broken->Status(), engine::AssetStatus::Failed);
    EXPECT_EQ(none->Status(), engine::AssetStatus::Failed);
    EXPECT_EQ(partial->Status(), engine::AssetStatus::Failed);
    // One failing member makes the whole operation fail, but the callback has already been given
    // the member that loaded. A caller that collects assets in the callback must check the status
    // before trusting the set to be complete.
    EXPECT_EQ(seen, (std::vector<std::string>{"notes"}));
}

TEST_F(AssetsTest, TemplateAssetsGiveTheirObjectTree) {
    auto handle = engine::Assets::LoadByLabelAsync("params", nullptr);
    halvorn_test::RunFrames(1);
    ASSERT_EQ(handle->Results().size(), 1u);
    const engine::Asset& params = *handle->Results()[0];
    // The asset's name and the name inside its JSON are separate values: "CurrencyParams" here,
    // and "Currency Params" with a space for the root object below.
    EXPECT_EQ(params.Name(), "CurrencyParams");
    ASSERT_NE(params.GetJson(), nullptr);
    EXPECT_EQ(params.GetJson()->at("name"), "Currency Params");
    const engine::Template* tree = params.GetTemplate();
    // One asset offers both the raw JSON and a built object tree, whose components already hold
    // their values, as Probe's number shows.
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Root().Name(), "Currency Params");
    EXPECT_EQ(tree->Root().GetComponent<Probe>()->number, 5);
}

// Resources are asked for by path without an extension, and text and JSON share the same Exists
// check. A missing resource gives an empty optional and no expected error.
TEST_F(AssetsTest, ResourcesByPath) {
    EXPECT_EQ(engine::Resources::LoadText("git"), std::optional<std::string>("abc123"));
    EXPECT_EQ(engine::Resources::LoadText("QV_LICENSES"), std::nullopt);  // absent is quiet
    ASSERT_TRUE(engine::Resources::LoadJson("Prefabs/LoadingScreens/LoadingScreen").has_value());
    EXPECT_TRUE(engine::Resources::Exists("git"));
    EXPECT_TRUE(engine::Resources::Exists("Prefabs/LoadingScreens/LoadingScreen"));
    EXPECT_FALSE(engine::Resources::Exists("Prefabs/LoadingScreens/Missing"));
    EXPECT_FALSE(engine::Resources::Exists("Prefabs"));  // a folder is not a resource
    // A path that climbs upwards or starts at the root is refused, not merely absent: it logs an
    // error as well as giving an empty optional.
    halvorn_test::ExpectError("Resource path '../assets' is not allowed");
    EXPECT_EQ(engine::Resources::LoadText("../assets"), std::nullopt);
    halvorn_test::ExpectError("Resource path '/etc/passwd' is not allowed");
    EXPECT_EQ(engine::Resources::LoadText("/etc/passwd"), std::nullopt);
}

}  // namespace
}  // namespace content_test
