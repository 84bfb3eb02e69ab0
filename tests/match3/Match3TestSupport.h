// Shared by the puzzle's tests: the game's content folder for the duration of
// a test, and the level and configuration readers over text or resources.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/Files.h"
#include "engine/scene/Template.h"

namespace match3_test {

class GameContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        _savedContent = engine::Files::ContentPath();
        engine::Files::SetContentPath(std::filesystem::path(HALVORN_SOURCE_DIR) / "content");
        engine::Templates::ClearCache();
    }
    void TearDown() override {
        engine::Templates::ClearCache();
        engine::Files::SetContentPath(_savedContent);
    }

private:
    std::filesystem::path _savedContent;
};

}  // namespace match3_test
