// JsonPersistence: loading once, writing on the first fixed step after a
// change, and the failures it logs (bad files, JSON null, write errors).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/persistence/JsonPersistence.h"
#include "engine/core/SceneObject.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/Files.h"
#include "engine/scene/Template.h"
#include "engine/types/TypeRegistry.h"
#include "halvorn_test/LogCapture.h"
#include "tests/data/SaveTestSupport.h"

namespace {

// A kept record that counts how often its mark is cleared: once per write attempt.
struct RequestQueue : IDirtyable {
    std::vector<std::string> requests;
    int sent = 0;

    // Not registered as a field below, so the mark stays out of the file and a loaded queue starts
    // unmarked.
    bool dirty = false;
    // Counts each call that clears the mark, even when it was already clear. Tests use it to see
    // write attempts without looking at the disk.
    int cleared = 0;

    // Marks the queue as changed. Assigning to a field directly does not, so such a change reaches
    // the file only together with a marked one.
    void Add(std::string request) {
        requests.push_back(std::move(request));
        SetDirty(true);
    }
    bool GetDirty() const override { return dirty; }
    void SetDirty(bool value) override {
        dirty = value;
        if (!value) ++cleared;
    }
};

// The record needs its fields registered to be written and read as JSON. The persistence component
// gets a name of its own, by which scene data can place it.
ENGINE_REGISTER_TYPES {
    engine::RegisterRecord<RequestQueue>("Tests.Data.RequestQueue")
        .Field("requests", &RequestQueue::requests)
        .Field("sent", &RequestQueue::sent);
    RegisterJsonPersistence<RequestQueue>("Tests.Data.RequestQueuePersistence");
}

using save_test::ReadFile;
using save_test::WriteFile;

class JsonPersistenceTest : public testing::Test {
protected:
    // Sets the folder and file name before the caller runs Init, which needs them to find the
    // file. Calling it twice gives two components on the same file, which is how a reload is
    // tested.
    JsonPersistence<RequestQueue>* MakePersistence(const std::string& directory = "events",
                                                   const std::string& filename = "queue") {
        auto* object = engine::SceneObject::Create("EventService");
        auto* component = object->AddComponent<JsonPersistence<RequestQueue>>();
        component->directory = directory;
        component->filename = filename;
        return component;
    }
    // Matches the default arguments of MakePersistence; a test that passes others can't use it.
    std::filesystem::path FilePath() const { return folder.Path() / "events" / "queue.json"; }

    // Stands in for the data folder while a test runs: the component's paths start from it, so
    // each test begins without saved files.
    save_test::TempDataFolder folder;
};

TEST_F(JsonPersistenceTest, PathsCombineTheDataFolderDirectoryAndFileName) {
    auto* persistence = MakePersistence("service/events", "queue");
    EXPECT_EQ(persistence->GetDirectoryPath(), (folder.Path() / "service/events").string());
    // The file name is given without its extension, and ".json" is added as text.
    EXPECT_EQ(persistence->GetFilePath(), (folder.Path() / "service/events" / "queue").string() + ".json");
}

TEST_F(JsonPersistenceTest, InitWithoutFileMakesNewObjectAndWritesNothingUntilDirty) {
    auto* persistence = MakePersistence();
    persistence->FixedUpdate();  // before Init: no object, nothing to do
    persistence->Init();
    ASSERT_NE(persistence->persistence, nullptr);
    EXPECT_TRUE(persistence->persistence->requests.empty());
    for (int i = 0; i < 5; ++i) persistence->FixedUpdate();
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    // No clearing means that no write was attempted in the five steps, which is stronger than
    // finding no file.
    EXPECT_EQ(persistence->persistence->cleared, 0);
    EXPECT_TRUE(halvorn_test::LogCapture::Current().Messages(engine::LogLevel::Error).empty());
}

TEST_F(JsonPersistenceTest, TwoChangesInOneFixedStepCostOneWriteAndRoundTrip) {
    auto* persistence = MakePersistence();
    persistence->Init();
    persistence->persistence->Add("install");
    persistence->persistence->Add("session");
    // Set without marking; it is saved because the two Add calls already marked the queue.
    persistence->persistence->sent = 3;
    persistence->FixedUpdate();
    EXPECT_EQ(persistence->persistence->cleared, 1);
    EXPECT_FALSE(persistence->persistence->GetDirty());

    // Kept so that it can be put back for the reload, after the file is removed to detect a second
    // write.
    const std::string text = ReadFile(FilePath());
    EXPECT_NE(text.find('\n'), std::string::npos) << "indented JSON expected: " << text;

    // No further change: no further write.
    std::filesystem::remove(FilePath());
    // The mark is clear by now, so this step must leave the removed file missing. The count below
    // also rules out an attempt that has not reached the disk yet.
    persistence->FixedUpdate();
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    EXPECT_EQ(persistence->persistence->cleared, 1);

    WriteFile(FilePath(), text);
    // A second component that shares no memory with the first, so what it holds after Init can
    // only come from the file.
    auto* reloaded = MakePersistence();
    reloaded->Init();
    ASSERT_NE(reloaded->persistence, nullptr);
    EXPECT_EQ(reloaded->persistence->requests, (std::vector<std::string>{"install", "session"}));
    EXPECT_EQ(reloaded->persistence->sent, 3);
    // Loading does not count as a change, or each start would write the file again.
    EXPECT_FALSE(reloaded->persistence->GetDirty());
}

struct BadFileCase {
    const char* name;
    const char* text;
};

class JsonPersistenceBadFileTest : public JsonPersistenceTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(JsonPersistenceBadFileTest, IsLoggedOnceAndReplacedByNewObjectAtFirstSave) {
    WriteFile(FilePath(), GetParam().text);
    auto* persistence = MakePersistence();
    // Each load logs its own error, so the message is expected twice: here for TryLoad and again
    // below for Init. The count of 2 afterwards shows that neither logs more than one.
    halvorn_test::ExpectError("Failed to load RequestQueue from " + FilePath().string() + ": ");

    std::unique_ptr<RequestQueue> loaded;
    EXPECT_FALSE(persistence->TryLoad(loaded));
    EXPECT_EQ(loaded, nullptr);
    halvorn_test::ExpectError("Failed to load RequestQueue from " + FilePath().string() + ": ");
    persistence->Init();
    // Init falls back to a new object when loading fails, so callers have one to work with either
    // way.
    ASSERT_NE(persistence->persistence, nullptr);
    EXPECT_TRUE(persistence->persistence->requests.empty());
    EXPECT_EQ(halvorn_test::LogCapture::Current().Messages(engine::LogLevel::Error).size(), 2u);

    // What did not load is kept beside, byte for byte, before anything replaces it.
    EXPECT_EQ(ReadFile(FilePath().string() + ".unreadable"), GetParam().text);
    EXPECT_TRUE(halvorn_test::LogCapture::Current().Contains(engine::LogLevel::Warning, " is kept as "));
    // The bad file is replaced only through the normal path of a change followed by a fixed step.
    // Loading it again then succeeds, with just the new request.
    persistence->persistence->Add("retry");
    persistence->FixedUpdate();
    std::unique_ptr<RequestQueue> replaced;
    ASSERT_TRUE(persistence->TryLoad(replaced));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->requests, std::vector<std::string>{"retry"});
}

// Each text fails in another way: JSON cut off in the middle of a list, valid JSON that holds no
// object, and text where the field needs a list.
INSTANTIATE_TEST_SUITE_P(Files, JsonPersistenceBadFileTest,
                         testing::Values(BadFileCase{"NotJson", "{\"requests\": [\"a\""}, BadFileCase{"Null", "null"},
                                         BadFileCase{"WrongFieldType", "{\"requests\": \"a\"}"},
                                         BadFileCase{"Empty", ""}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(JsonPersistenceTest, UnreadableFileIsLoggedAsFailedLoad) {
    // The path exists but can't be read as a file, so this counts as a failed load and not as a
    // first start, which logs no error.
    std::filesystem::create_directories(FilePath());  // a folder where the file should be
    auto* persistence = MakePersistence();
    halvorn_test::ExpectError("Failed to load RequestQueue from " + FilePath().string() + ": ");
    persistence->Init();
    EXPECT_NE(persistence->persistence, nullptr);
}

TEST_F(JsonPersistenceTest, FailedWriteIsLoggedAndTheMarkStillCleared) {
    std::filesystem::create_directories(FilePath());  // the file cannot be replaced by a folder
    auto* persistence = MakePersistence();
    // Set directly instead of through Init, which would try to load the folder and log an error of
    // its own.
    persistence->persistence = std::make_unique<RequestQueue>();
    persistence->persistence->Add("lost?");
    halvorn_test::AllowErrors("Could not write " + FilePath().string());
    halvorn_test::ExpectError("Failed to save RequestQueue to " + FilePath().string() + ": ");
    persistence->FixedUpdate();
    // A write that fails is not tried again on the next step: the data stays in memory, and it
    // takes another change to mark it.
    EXPECT_FALSE(persistence->persistence->GetDirty());
    EXPECT_EQ(persistence->persistence->requests, std::vector<std::string>{"lost?"});
}

// The save itself throws; the fixed step logs the failure once (not fifty
// times a second) and keeps the mark, so the step after the cause is gone writes.
TEST_F(JsonPersistenceTest, FolderThatCannotBeMadeLeavesTheMarkSetForTheNextStep) {
    // A plain file holds the folder's name, so making the folder throws before any write begins.
    // That is why the mark survives here, unlike after a failed write.
    WriteFile(folder.Path() / "events", "a file where the folder should be");
    auto* persistence = MakePersistence();
    persistence->persistence = std::make_unique<RequestQueue>();
    persistence->persistence->Add("later");
    // Called directly, Save passes the exception to its caller. FixedUpdate catches the same
    // failure and logs it.
    EXPECT_THROW(persistence->Save(), std::filesystem::filesystem_error);
    halvorn_test::ExpectError("Failed to save RequestQueue to " + FilePath().string());
    // A hundred steps each find the mark still set, but the error is expected just once.
    for (int step = 0; step < 100; ++step) EXPECT_NO_THROW(persistence->FixedUpdate());
    EXPECT_TRUE(persistence->persistence->GetDirty());

    std::filesystem::remove(folder.Path() / "events");
    // No new change is made: the mark left from the failures is enough to start this write.
    persistence->FixedUpdate();
    engine::BackgroundWriter::Shared().Flush();  // the write itself runs on the writer's thread
    EXPECT_TRUE(std::filesystem::exists(FilePath()));
    EXPECT_FALSE(persistence->persistence->GetDirty());
}

TEST_F(JsonPersistenceTest, ClearAnswersWhetherAFileWasDeleted) {
    auto* persistence = MakePersistence();
    EXPECT_FALSE(persistence->Clear());
    // Having nothing to delete is an ordinary answer and leaves no log record of any level.
    EXPECT_TRUE(halvorn_test::LogCapture::Current().Records().empty());

    persistence->Init();
    persistence->persistence->Add("x");
    persistence->FixedUpdate();
    // Clear waits for the write on its way, so the file it deletes stays deleted.
    EXPECT_TRUE(persistence->Clear());
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

}  // namespace

namespace {

// Needs no data folder, because the component is only built from its description and Init is not
// called.
TEST(JsonPersistenceContent, IsPlacedFromSceneDataWithItsFolderAndFileName) {
    std::string error;
    // The type is the name registered for the component above, and the other keys fill its fields.
    // On failure the result is null and `error` is printed with the assertion.
    const auto source = engine::Templates::Parse(
        R"({"name": "EventService", "components": [
            {"type": "Tests.Data.RequestQueuePersistence", "directory": "events", "filename": "queue"}]})",
        "event service", &error);
    ASSERT_NE(source, nullptr) << error;
    engine::SceneObject* object = engine::Instantiate(*source);
    ASSERT_NE(object, nullptr);
    // Placed by its registered name but found by its C++ type, which shows that the two are tied
    // together.
    auto* persistence = object->GetComponent<JsonPersistence<RequestQueue>>();
    ASSERT_NE(persistence, nullptr);
    EXPECT_EQ(persistence->directory, "events");
    EXPECT_EQ(persistence->filename, "queue");
    EXPECT_EQ(persistence->persistence, nullptr) << "nothing loads before Init";
}

}  // namespace
