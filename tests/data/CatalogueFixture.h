// Catalogue tests start from an empty catalogue and a content folder of their
// own: a temporary folder whose manifest files "story_bundle" (and whatever
// else a test adds), so a test writes exactly the bundle it needs. A small
// bundle builder keeps each test's bundle to the records that matter.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "characters/assets/ResourceManager.h"
#include "data/catalogue/ObjectInfoManager.h"
#include "engine/assets/Assets.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/scene/detail/NextFrame.h"
#include "halvorn_test/Fixtures.h"

namespace catalogue_test {

inline const std::vector<std::string>& ListNames() {
    static const std::vector<std::string> names = {
        "Animation", "ApparelType",    "Behavior", "Body",          "BodyColor", "BodyPart", "Character",
        "Clothing",  "ClothingColor",  "Eyebrows", "EyebrowsColor", "Face",      "FaceEyes", "FaceEyesColor",
        "FaceMouth", "FaceMouthColor", "Hair",     "HairColor",     "Nose",      "Outfit"};
    return names;
}

// {"infomodels": {...twenty empty lists...}}, to which tests add records.
inline engine::Json EmptyBundle() {
    engine::Json lists = engine::Json::object();
    for (const auto& name : ListNames()) lists[name] = engine::Json::array();
    return engine::Json{{"infomodels", lists}};
}

inline void Add(engine::Json& bundle, const std::string& list, engine::Json record) {
    bundle["infomodels"][list].push_back(std::move(record));
}

inline std::string SampleBundleText() {
    return engine::Files::ReadAll(std::filesystem::path(HALVORN_SOURCE_DIR) / "content/story/story_bundle.json")
        .value_or("");
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ObjectInfoManager::Instance().Reset();
        ResourceManager::Instance().Clear();
        _savedContent = engine::Files::ContentPath();
        _root =
            std::filesystem::temp_directory_path() / ("halvorn-catalogue-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
        engine::Files::SetContentPath(_root);
        _manifest = engine::Json{{"assets", engine::Json::object()}};
        AddAsset("story_bundle", "story_bundle.json");
        engine::Assets::Reset();
    }
    void TearDown() override {
        ResourceManager::Instance().Clear();
        ObjectInfoManager::Instance().Reset();
        engine::detail::ClearNextFrame();
        engine::Assets::Reset();
        engine::Files::SetContentPath(_savedContent);
        std::filesystem::remove_all(_root);
    }

    // Files a key in the manifest (labels optional); the file itself is written apart.
    void AddAsset(const std::string& key, const std::string& path, std::vector<std::string> labels = {}) {
        engine::Json entry{{"path", path}};
        if (!labels.empty()) entry["labels"] = labels;
        _manifest["assets"][key] = entry;
        WriteFile("assets.json", engine::DumpIndented(_manifest));
        engine::Assets::Reset();
    }
    void WriteFile(const std::string& path, const std::string& text) {
        const auto file = _root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void WriteBundle(const engine::Json& bundle) { WriteFile("story_bundle.json", engine::DumpCompact(bundle)); }
    void WriteBundleText(const std::string& text) { WriteFile("story_bundle.json", text); }

    // Runs the task to its end, a frame at a time (asset loads end on a later frame).
    template <class TaskType>
    static void RunToEnd(TaskType& task, int maxFrames = 10) {
        for (int frame = 0; frame < maxFrames && !task.IsDone(); ++frame) halvorn_test::RunFrames(1);
        ASSERT_TRUE(task.IsDone()) << "the task did not end within " << maxFrames << " frames";
    }

    static ObjectInfoManager& Catalogue() { return ObjectInfoManager::Instance(); }

private:
    std::filesystem::path _savedContent;
    std::filesystem::path _root;
    engine::Json _manifest;
};

}  // namespace catalogue_test
