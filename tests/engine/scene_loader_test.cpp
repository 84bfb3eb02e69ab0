// Scene files: build order, references, and one message for each kind of bad input.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/threads/Threads.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace content_test {

// These strings are the names the scene JSON uses for the component type and its fields, so
// renaming one here changes both what the scene files must say and the error texts expected below.
ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<Probe>("Test.Scene.Probe")
        .Field("number", &Probe::number)
        .Field("text", &Probe::text)
        .Field("target", &Probe::target)
        .Field("peer", &Probe::peer)
        .Field("peers", &Probe::peers);
}

namespace {

using SceneLoaderTest = ContentTest;

// Null means that no object has this name or that the object carries no Probe. Inactive objects
// are searched too, so a lookup does not miss an object merely because it is switched off.
Probe* ProbeOn(const char* name) {
    auto* object = engine::SceneManager::FindObject(name, engine::Inactive::Include);
    return object ? object->GetComponent<Probe>() : nullptr;
}

// The journal holds the proof: Boot wakes first, yet its Awake already reports peer=Later,
// although Later wakes after it. That only works if every object exists and every reference is
// filled in before the first Awake runs.
TEST_F(SceneLoaderTest, SetsEveryFieldBeforeAnyAwakeSoRefsToLaterObjectsResolve) {
    engine::Scene* scene = engine::SceneLoader::LoadScene("Good");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Name(), "Good");
    ASSERT_EQ(scene->RootCount(), 2u);

    Probe* boot = ProbeOn("Boot");
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(boot->number, 1);
    // A reference resolves to what its field holds: peer ends up as the Probe component on the
    // named object, while target ends up as the object itself.
    EXPECT_EQ(boot->peer.Get(), ProbeOn("Later"));
    EXPECT_EQ(boot->target.Get(), engine::SceneManager::FindObject("Other"));
    EXPECT_EQ(ProbeOn("Other")->number, 3);  // "Number" read case-insensitively
    // A disabled component still gets its Awake, which is why the journal below has an Awake entry
    // for Later but no OnEnable entry.
    EXPECT_FALSE(ProbeOn("Later")->Enabled());
    EXPECT_EQ(boot->GetObject().Layer(), 5);
    EXPECT_TRUE(boot->GetObject().CompareTag("Tile"));
    EXPECT_EQ(ProbeOn("Other")->GetObject().Tag(), "Untagged");
    EXPECT_EQ(boot->GetObject().GetTransform().localPosition, (engine::Vector3{1, 2, 0}));
    // File order, object by object; the disabled component wakes without OnEnable.
    EXPECT_EQ(Probe::journal,
              (std::vector<std::string>{"Boot.Awake(peer=Later)", "Boot.OnEnable", "Later.Awake(peer=null)",
                                        "Other.Awake(peer=null)", "Other.OnEnable"}));
}

// Every case loads under the same scene name, so a scene left behind by one failure would show up
// in the FindScene check that follows it.
TEST_F(SceneLoaderTest, BadInputFailsWithOneMessageAndCreatesNothing) {
    // The prefix comes from the path handed to LoadSceneFromText as its third argument. The text
    // itself is passed in memory, so no such file is needed.
    const std::string file = "Scene content/scenes/Bad.json: ";
    struct Case {
        std::string text;
        std::string error;
    };
    // Builds well-formed JSON: 10,000 opened "children" levels, the same number of closing pairs,
    // then the brace that ends Root. As the syntax is correct, only the limit on nesting can
    // reject it.
    std::string deep = R"({"name": "Root")";
    for (int i = 0; i < 10'000; ++i) deep += R"(, "children": [{"name": "Kid")";
    for (int i = 0; i < 10'000; ++i) deep += "}]";
    deep += "}";
    // Each message leads to the exact spot. Nested objects are joined by slashes (Root/Kid), array
    // elements count from zero (peers[1] is the second entry, the 3), and an entry that is no
    // object, such as the 7, has no name and is reported as (object). The numbers 1e1000 and 2e308
    // are valid JSON syntax but exceed what a double can hold.
    const Case cases[] = {
        {R"({"name": "Root", )", "not valid JSON"},
        {R"({"name": "Root", "layer": 1e1000})", file + "not valid JSON: [json.exception.out_of_range.406]"},
        {R"({"name": "Root", "position": {"x": 2e308}})", file + "not valid JSON"},
        {deep, file + "not valid JSON: nesting deeper than"},
        {R"({"name": "Root", "components": [{"type": "Test.Nope"}]})",
         file + "object Root: unknown component type 'Test.Nope'"},
        {R"({"name": "Root", "children": [{"name": "Kid", "components": [{"type": "Test.Scene.Probe", "nope": 1}]}]})",
         file + "object Root/Kid, component Test.Scene.Probe, field nope: unknown field"},
        {R"({"name": "Root", "components": [{"type": "Test.Scene.Probe", "peers": "x"}]})",
         file + "object Root, component Test.Scene.Probe, field peers: expected array, got string"},
        {R"({"name": "Root", "components": [{"type": "Test.Scene.Probe", "peers": [{"ref": "Root"}, 3]}]})",
         file + "object Root, component Test.Scene.Probe, field peers[1]: expected object reference {\"ref\": path}, "
                "got number"},
        {R"({"name": "Root", "components": [{"type": "Test.Scene.Probe", "target": {"ref": "Root/Missing"}}]})",
         file + "object Root, component Test.Scene.Probe, field target: reference 'Root/Missing' names no object"},
        {R"({"name": "Root", "components": [{"type": "Test.Scene.Probe", "peer": {"ref": "Root/Bare"}}], "children": [{"name": "Bare"}]})",
         file + "object Root, component Test.Scene.Probe, field peer: object 'Root/Bare' has no component "
                "Test.Scene.Probe"},
        {R"({"name": "Root", "colour": 1})", file + "object Root: unknown key 'colour'"},
        {R"({"name": "Root", "active": "yes"})", file + "object Root, field active: expected boolean, got string"},
        {R"({"objects": [{"name": "A"}, 7]})", file + "object (object): expected object, got number"},
    };
    for (const auto& c : cases) {
        std::string error;
        engine::Scene* scene = engine::SceneLoader::LoadSceneFromText(c.text, "Bad", "content/scenes/Bad.json", &error);
        // Only the first 80 characters are printed, because the deeply nested case is over 300,000
        // characters long.
        EXPECT_EQ(scene, nullptr) << c.text.substr(0, 80);
        // A substring match lets the table leave out the parts that may vary, such as the actual
        // limit after "nesting deeper than".
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
        EXPECT_EQ(engine::SceneManager::FindScene("Bad"), nullptr);
    }
    // Checked once after all cases: an Awake run by any of them would have left an entry here, and
    // the search for Root includes inactive leftovers.
    EXPECT_TRUE(Probe::journal.empty());
    EXPECT_EQ(engine::SceneManager::FindObject("Root", engine::Inactive::Include), nullptr);
}

TEST_F(SceneLoaderTest, AsyncLoadCompletesOnTheNextFrame) {
    int completions = 0;
    // Two listeners share the counter, this callback and the Completed event below, so a count of
    // 2 means that each ran once. The extra frame at the end shows that neither runs again.
    auto operation = engine::SceneLoader::LoadSceneAsync("Good", [&](const engine::SceneOperation& done) {
        EXPECT_TRUE(done.Succeeded());
        ++completions;
    });
    operation->Completed.Add([&] { ++completions; });
    // Draining here shows that the load is not merely queued on the dispatcher, where it could
    // still finish within the current frame.
    engine::MainThreadDispatcher::Drain();  // what the rest of this frame would run
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(engine::SceneManager::FindScene("Good"), nullptr);

    halvorn_test::RunFrames(1);
    ASSERT_TRUE(operation->IsDone());
    EXPECT_TRUE(operation->Succeeded());
    EXPECT_EQ(operation->GetScene(), engine::SceneManager::FindScene("Good"));
    EXPECT_EQ(completions, 2);
    halvorn_test::RunFrames(1);
    EXPECT_EQ(completions, 2);
}

TEST_F(SceneLoaderTest, AsyncLoadOfAMissingFileFails) {
    // The same failure is reported twice, once in the log, which is announced here before it
    // happens, and once in the operation's Error().
    halvorn_test::ExpectError("Scene content/scenes/Absent.json: file not found");
    auto operation = engine::SceneLoader::LoadSceneAsync("Absent");
    halvorn_test::RunFrames(1);
    ASSERT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Succeeded());
    EXPECT_EQ(operation->Error(), "Scene content/scenes/Absent.json: file not found");
    EXPECT_EQ(operation->GetScene(), nullptr);
}

// The path would lead back to the folder that holds Good, a scene the other tests load, so the
// refusal comes from the form of the name and not from a file that cannot be found.
TEST_F(SceneLoaderTest, UnsafeSceneNamesAreRefused) {
    std::string error;
    EXPECT_EQ(engine::SceneLoader::LoadScene("../scenes/Good", &error), nullptr);
    EXPECT_EQ(error, "Scene name '../scenes/Good' is not allowed");
}

TEST_F(SceneLoaderTest, UnloadAsyncDestroysTheObjectsNextFrame) {
    engine::Scene* scene = engine::SceneLoader::LoadScene("Good");
    ASSERT_NE(scene, nullptr);
    // The Ref tests false once its object is destroyed, so it can be asked after the unload, when
    // a plain pointer would dangle. It is still true right after the call because the destruction
    // waits for the next frame.
    engine::Ref<engine::SceneObject> boot(engine::SceneManager::FindObject("Boot"));
    auto operation = engine::SceneLoader::UnloadSceneAsync(*scene);
    EXPECT_TRUE(boot);
    halvorn_test::RunFrames(1);
    EXPECT_TRUE(operation->Succeeded());
    EXPECT_FALSE(boot);
    EXPECT_EQ(engine::SceneManager::FindScene("Good"), nullptr);

    // The first unload removed the scene, so unloading it again by name must fail with a logged
    // error and an operation that did not succeed.
    halvorn_test::ExpectError("Cannot unload scene 'Good': it is not loaded");
    auto again = engine::SceneLoader::UnloadSceneAsync("Good");
    halvorn_test::RunFrames(1);
    EXPECT_FALSE(again->Succeeded());
}

}  // namespace
}  // namespace content_test
