// Shared by the scene, template and asset tests: a component with a field of
// each reference kind that journals its callbacks, and a fixture that points
// the content folder at tests/engine/data/content.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/io/Files.h"
#include "engine/scene/Template.h"
#include "engine/scene/detail/NextFrame.h"

namespace content_test {

struct Probe : engine::Component {
    int number = 0;
    std::string text;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Probe> peer;
    std::vector<engine::Ref<Probe>> peers;

    static inline std::vector<std::string> journal;

    void Awake() override {
        journal.push_back(GetObject().Name() + ".Awake(peer=" + (peer ? peer->GetObject().Name() : "null") + ")");
    }
    void OnEnable() override { journal.push_back(GetObject().Name() + ".OnEnable"); }
    void Start() override { journal.push_back(GetObject().Name() + ".Start"); }
};

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        _savedContent = engine::Files::ContentPath();
        engine::Files::SetContentPath(std::filesystem::path(HALVORN_SOURCE_DIR) / "tests/engine/data/content");
        engine::Assets::Reset();
        engine::Templates::ClearCache();
        engine::detail::ClearNextFrame();
        Probe::journal.clear();
    }
    void TearDown() override {
        engine::detail::ClearNextFrame();
        engine::Templates::ClearCache();
        engine::Assets::Reset();
        engine::Files::SetContentPath(_savedContent);
    }

private:
    std::filesystem::path _savedContent;
};

}  // namespace content_test
