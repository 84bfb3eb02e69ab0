// The loading screen: counted show and hide, the dismissed event on every
// hide, the logo fitted to the screen, and the start-up step that makes it.
#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Screen.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "frame/AppInterface.h"
#include "frame/loading/LoadingScreen.h"
#include "frame/loading/LoadingScreenManager.h"
#include "frame/loading/LoadingScreenStep.h"
#include "frame/steps/ExecutionStepQueue.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

class LoadingScreenTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Files::SetContentPath(HALVORN_SOURCE_DIR "/content");
        token = LoadingScreenManager::OnLoadingScreenDismissed.Add([this] { ++dismissed; });
        manager = engine::SceneObject::Create("LoadingScreenManager")->AddComponent<LoadingScreenManager>();
    }
    void TearDown() override {
        LoadingScreenManager::OnLoadingScreenDismissed.Remove(token);
        engine::render::Screen::SetSize(1170, 2532);
    }

    engine::EventToken token = 0;
    int dismissed = 0;
    LoadingScreenManager* manager = nullptr;
};

TEST_F(LoadingScreenTest, TwoShowsNeedTwoHidesAndEveryHideIsAnnounced) {
    manager->ShowLoadingScreen();
    engine::Ref<engine::SceneObject> view = manager->CurrentLoadingScreen();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Name(), "LoadingScreen(Clone)");
    EXPECT_EQ(view->Parent(), nullptr);
    manager->ShowLoadingScreen();
    EXPECT_EQ(manager->CurrentLoadingScreen(), view.Get());  // one view however many ask

    manager->HideLoadingScreen();
    EXPECT_TRUE(view);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(manager->Counter(), 1);

    manager->HideLoadingScreen();
    EXPECT_FALSE(view);
    EXPECT_EQ(manager->CurrentLoadingScreen(), nullptr);
    EXPECT_EQ(dismissed, 2);
    EXPECT_EQ(manager->Counter(), 0);
}

TEST_F(LoadingScreenTest, AHideWithNothingShownIsAnnouncedThenLogged) {
    int dismissedWhenLogged = -1;
    const auto sink = engine::Log::AddSink([&](const engine::LogRecord& r) {
        if (r.level == engine::LogLevel::Error) dismissedWhenLogged = dismissed;
    });
    halvorn_test::ExpectError("Trying to hide Loading Screen when one isn't shown");
    manager->HideLoadingScreen();
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(dismissedWhenLogged, 1);  // the event comes before the check
    EXPECT_EQ(manager->Counter(), 0);
}

TEST_F(LoadingScreenTest, ALogoTwiceAsWideAsTheScreenAndAsTallIsHalved) {
    engine::render::Screen::SetSize(1000, 600);
    std::string error;
    auto view = engine::Templates::Parse(R"({
        "name": "View",
        "components": [{"type": "Engine.UI.Canvas"}, {"type": "LoadingScreen", "Logo": {"ref": "View/Logo"}}],
        "children": [{"name": "Logo", "components": [
            {"type": "Engine.UI.RectTransform", "sizeDelta": {"x": 2000, "y": 600}}]}]
    })",
                                         "logo test", &error);
    ASSERT_NE(view, nullptr) << error;
    auto* copy = engine::Instantiate(*view);
    ASSERT_NE(copy, nullptr);
    const auto scale = copy->FindChild("Logo")->GetTransform().localScale;
    EXPECT_FLOAT_EQ(scale.x, 0.5f);
    EXPECT_FLOAT_EQ(scale.y, 0.5f);
    EXPECT_FLOAT_EQ(scale.z, 0.5f);
}

TEST_F(LoadingScreenTest, WithoutALogoNothingIsScaled) {
    auto view = engine::SceneObject::CreateTemplateRoot("View");
    view->AddComponent<LoadingScreen>();
    auto* copy = engine::Instantiate(*view);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().localScale, engine::Vector3::One());
}

TEST_F(LoadingScreenTest, TheBuiltInViewDrawsItsLogoAndLabel) {
    manager->ShowLoadingScreen();
    const auto frame = engine::render::FrameBuilder::Build();
    bool logo = false, label = false;
    for (const auto& c : frame) {
        logo = logo || (c.source == "LoadingScreen(Clone)/Logo" && c.kind == engine::render::DrawKind::Sprite);
        label = label || (c.source == "LoadingScreen(Clone)/Label" && c.text == "Loading...");
    }
    EXPECT_TRUE(logo);
    EXPECT_TRUE(label);
    // 1000 x 600 on a 1170 x 2532 screen: the width decides.
    auto* logoObject = manager->CurrentLoadingScreen()->FindChild("Logo");
    EXPECT_FLOAT_EQ(logoObject->GetTransform().localScale.x, 1.17f);
}

TEST_F(LoadingScreenTest, TheStepMakesTheManagerUnderTheLocatorAndShowsTheScreen) {
    AppInterface* app = AppInterface::CreateInstance();
    ASSERT_NE(app, nullptr);
    auto* step = engine::SceneObject::Create("Step")->AddComponent<LoadingScreenStep>();
    auto* queue = engine::SceneObject::Create("Queue")->AddComponent<Halvorn::Util::ExecutionStepQueue>();
    step->StartupExecution(*queue, nullptr);
    ::LoadingScreenManager* made = app->LoadingScreenManager.Get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetObject().Name(), "LoadingScreenManager");
    EXPECT_EQ(made->GetObject().Parent(), &app->GetObject());
    EXPECT_EQ(made->Counter(), 1);
    EXPECT_NE(made->CurrentLoadingScreen(), nullptr);
}

}  // namespace
