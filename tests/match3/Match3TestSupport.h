// Shared by the puzzle's tests: a content folder (the game's or a test's own)
// for the duration of a test, and the level and configuration readers over text or resources.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "engine/io/Files.h"
#include "engine/scene/Template.h"

namespace match3_test {

// The content folder `folder` (below the source tree) for the test, with no
// template cached from another folder on the way in or out.
class ContentFolderTest : public ::testing::Test {
protected:
    explicit ContentFolderTest(std::string folder) : _folder(std::move(folder)) {}

    void SetUp() override {
        _savedContent = engine::Files::ContentPath();
        engine::Files::SetContentPath(std::filesystem::path(HALVORN_SOURCE_DIR) / _folder);
        engine::Templates::ClearCache();
    }
    void TearDown() override {
        engine::Templates::ClearCache();
        engine::Files::SetContentPath(_savedContent);
    }

private:
    std::string _folder;
    std::filesystem::path _savedContent;
};

// The game's shipped content.
class GameContentTest : public ContentFolderTest {
protected:
    GameContentTest() : ContentFolderTest("content") {}
};

}  // namespace match3_test
