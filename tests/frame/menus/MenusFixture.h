// The game's menu stack as the boot scene makes it: the AppMenuManager
// template of content/, its menus parented under a "MenuRoot" canvas, a new
// player and the analytics object. The back key is pressed through the
// input layer, as a player would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/config/PlayerConfig.h"
#include "data/player/Player.h"
#include "engine/core/SceneObject.h"
#include "engine/input/FrameInput.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/AppInterface.h"
#include "frame/Singleton.h"
#include "frame/menus/AppMenuManager.h"
#include "frame/menus/DefaultMenu.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"
#include "halvorn_test/TestAnalytics.h"
#include "telemetry/analytics/AnalyticsManager.h"

namespace menus_test {

// Clears and refills process-wide singletons around each test, so the order of set-up and
// tear-down matters.
class MenusTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Files::SetContentPath(HALVORN_SOURCE_DIR "/content");
        // CreateInstance has to start from an empty slot, without a locator left by an earlier
        // test.
        AppInterface::SetInstance(nullptr);
        Halvorn::Util::Singleton<AnalyticsManager>::SetInstance(nullptr);
        app = AppInterface::CreateInstance();
        analytics = std::make_unique<halvorn_test::TestAnalytics>(&app->GetObject());
        menuRoot = engine::SceneObject::Create("MenuRoot");
        menuRoot->AddComponent<engine::ui::Canvas>();
        const engine::Template* source = engine::Templates::Load("templates/AppMenuManager");
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_NE(source, nullptr);
        engine::SceneObject* object = engine::Instantiate(*source, &app->GetObject());
        menus = object->GetComponent<AppMenuManager>();
        ASSERT_NE(menus, nullptr);
        // Set before any test pushes a menu, so menus go under the canvas from the start.
        menus->SetMenuParent(menuRoot);
        app->AppMenuManager = menus;
        Player::instance = std::make_unique<Player>(PlayerConfig{});
    }
    void TearDown() override {
        Player::instance.reset();
        // Analytics was attached to the locator's object, so it is released while that object
        // still exists.
        analytics.reset();
        AppInterface::DestroyInstance();
        Halvorn::Util::Singleton<AnalyticsManager>::SetInstance(nullptr);
    }

    void PressBack() {
        engine::input::Input::FeedKey(engine::input::Key::Escape, true);
        halvorn_test::RunFrames(1);
        engine::input::Input::FeedKey(engine::input::Key::Escape, false);
        // The second frame lets the release be seen, so the next call counts as a new press.
        halvorn_test::RunFrames(1);
    }

    static float Opacity(DefaultMenu* menu) {
        auto* group = menu->GetObject().GetComponent<engine::ui::CanvasGroup>();
        // -1 marks a menu without a CanvasGroup, which an alpha of 0 would not tell from a fully
        // transparent one.
        return group ? group->alpha : -1.0f;
    }

    engine::input::FrameInput input;
    AppInterface* app = nullptr;
    std::unique_ptr<halvorn_test::TestAnalytics> analytics;
    engine::SceneObject* menuRoot = nullptr;
    AppMenuManager* menus = nullptr;
};

}  // namespace menus_test
