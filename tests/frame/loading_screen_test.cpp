// The loading screen: counted show and hide, the dismissed event on every
// hide, the logo fitted to the screen, and the start-up step that makes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Gives each test a new manager and a listener that counts dismissed events. The event belongs to
// the class rather than to one manager, so the listener has to be taken off again afterwards.
class LoadingScreenTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Files::SetContentPath(HALVORN_SOURCE_DIR "/content");
        token = LoadingScreenManager::OnLoadingScreenDismissed.Add([this] { ++dismissed; });
        manager = engine::SceneObject::Create("LoadingScreenManager")->AddComponent<LoadingScreenManager>();
    }
    void TearDown() override {
        // The handler captures this fixture, which is destroyed after the test; left registered,
        // it would be called with a dangling pointer by the next hide.
        LoadingScreenManager::OnLoadingScreenDismissed.Remove(token);
        // The screen size is global and one test changes it to 1000 x 600. The check of the
        // built-in logo's scale relies on 1170 x 2532.
        engine::render::Screen::SetSize(1170, 2532);
    }

    engine::EventToken token = 0;
    int dismissed = 0;
    LoadingScreenManager* manager = nullptr;
};

TEST_F(LoadingScreenTest, TwoShowsNeedTwoHidesAndEveryHideIsAnnounced) {
    manager->ShowLoadingScreen();
    // The Ref turns false once the object is destroyed, so the test can watch the view go without
    // reading freed memory.
    engine::Ref<engine::SceneObject> view = manager->CurrentLoadingScreen();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Name(), "LoadingScreen(Clone)");
    EXPECT_EQ(view->Parent(), nullptr);
    manager->ShowLoadingScreen();
    EXPECT_EQ(manager->CurrentLoadingScreen(), view.Get());  // one view however many ask

    manager->HideLoadingScreen();
    // The counter went 1, 2 and is now 1, so the view has to stay although the dismissed event has
    // already been raised once.
    EXPECT_TRUE(view);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(manager->Counter(), 1);

    manager->HideLoadingScreen();
    // No frame is run between the hide and this check: the Ref must be empty as soon as the
    // counter reaches 0.
    EXPECT_FALSE(view);
    EXPECT_EQ(manager->CurrentLoadingScreen(), nullptr);
    EXPECT_EQ(dismissed, 2);
    EXPECT_EQ(manager->Counter(), 0);
}

TEST_F(LoadingScreenTest, AHideWithNothingShownIsAnnouncedThenLogged) {
    // No count of events can be -1, so the check below also fails if no error was logged at all.
    int dismissedWhenLogged = -1;
    const auto sink = engine::Log::AddSink([&](const engine::LogRecord& r) {
        if (r.level == engine::LogLevel::Error) dismissedWhenLogged = dismissed;
    });
    halvorn_test::ExpectError("Trying to hide Loading Screen when one isn't shown");
    manager->HideLoadingScreen();
    // The sink holds references to locals of this test and must go before they do.
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(dismissedWhenLogged, 1);  // the event comes before the check
    // An unmatched hide leaves the counter at 0, not -1; otherwise the next show would only bring
    // it back to 0.
    EXPECT_EQ(manager->Counter(), 0);
}

TEST_F(LoadingScreenTest, TheLogoIsScaledToFitTheScreen) {
    engine::render::Screen::SetSize(1000, 600);
    struct Case {
        float width, height;
        float scale;
    };
    // The scale is the smaller of screen width / logo width and screen height / logo height. On
    // 1000 x 600, a 2000 x 600 logo gives min(0.5, 1) = 0.5 and a 250 x 300 logo gives min(4, 2) =
    // 2. A zero side takes no part.
    const std::vector<Case> cases = {
        {2000, 600, 0.5f},  // twice as wide as the screen and as tall
        {250, 300, 2.0f},   // the height decides
        {0, 300, 2.0f},     // a flat logo fits by its height
        {0, 0, 1.0f},       // no size to fit: left as it is
        {-500, 300, 1.0f},  // an inverted rectangle is not mirrored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::string text = R"({
        "name": "View",
        "components": [{"type": "Engine.UI.Canvas"}, {"type": "LoadingScreen", "Logo": {"ref": "View/Logo"}}],
        "children": [{"name": "Logo", "components": [
            {"type": "Engine.UI.RectTransform", "sizeDelta": {"x": )" +
                                 std::to_string(c.width) + R"(, "y": )" + std::to_string(c.height) + "}}]}]}";
        std::string error;
        auto view = engine::Templates::Parse(text, "logo test", &error);
        ASSERT_NE(view, nullptr) << error;
        auto* copy = engine::Instantiate(*view);
        ASSERT_NE(copy, nullptr);
        // Read straight after Instantiate with no frame run, so the fitting has to be done by the
        // time the copy is returned.
        const auto scale = copy->FindChild("Logo")->GetTransform().localScale;
        EXPECT_FLOAT_EQ(scale.x, c.scale);
        EXPECT_FLOAT_EQ(scale.y, c.scale);
        EXPECT_FLOAT_EQ(scale.z, c.scale);
    }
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
    // min(1170 / 1000, 2532 / 600) = min(1.17, 4.22) = 1.17.
    EXPECT_FLOAT_EQ(logoObject->GetTransform().localScale.x, 1.17f);
}

TEST_F(LoadingScreenTest, TheStepMakesTheManagerUnderTheLocatorAndShowsTheScreen) {
    // Without the configuration step before it, the step still goes through
    // the locator, which is then made lazily and says so.
    for (const bool locatorMadeFirst : {true, false}) {
        SCOPED_TRACE(locatorMadeFirst ? "locator made first" : "no locator yet");
        // The second pass needs a world without the locator made in the first, or the lazy path
        // and its error would not be reached.
        halvorn_test::RunBeforeEachTest();
        if (locatorMadeFirst)
            ASSERT_NE(AppInterface::CreateInstance(), nullptr);
        else
            halvorn_test::ExpectError("Auto initialization of singleton AppInterface not allowed.");
        auto* step = engine::SceneObject::Create("Step")->AddComponent<LoadingScreenStep>();
        auto* queue = engine::SceneObject::Create("Queue")->AddComponent<Halvorn::Util::ExecutionStepQueue>();
        step->StartupExecution(*queue, nullptr);
        ASSERT_TRUE(AppInterface::DoesInstanceExist());
        AppInterface* app = AppInterface::Instance();
        EXPECT_EQ(app->GetObject().Name(), "AppInterface");
        ::LoadingScreenManager* made = app->LoadingScreenManager.Get();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetObject().Name(), "LoadingScreenManager");
        EXPECT_EQ(made->GetObject().Parent(), &app->GetObject());
        EXPECT_EQ(made->Counter(), 1);
        EXPECT_NE(made->CurrentLoadingScreen(), nullptr);
    }
}

}  // namespace
