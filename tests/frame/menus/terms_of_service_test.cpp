// The terms of service: acceptance and its event, the reminder texts, the
// link handed to the browser as one argument, the two start-up steps, and
// the build hash and licence texts read from the built-in resources.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/device/Device.h"
#include "engine/io/Files.h"
#include "engine/scene/Scene.h"
#include "frame/menus/AlertMenu.h"
#include "frame/menus/LicenseMenu.h"
#include "frame/menus/MenuSetupStep.h"
#include "frame/menus/TermsOfServiceMenu.h"
#include "frame/steps/ExecutionStepQueue.h"
#include "frame/util/GitUtil.h"
#include "frame/util/LicensesUtil.h"
#include "match3/Match3Popup.h"
#include "tests/frame/menus/MenusFixture.h"

namespace {

using menus_test::MenusTest;
namespace fs = std::filesystem;

// Adds a counter for the acceptance event to the menu fixture. The event is static, so the
// listener is removed in TearDown; left in place, it would go on pointing at a fixture that no
// longer exists.
class TermsTest : public MenusTest {
protected:
    void SetUp() override {
        // The base is set up first and torn down last, so the menus are there for as long as the
        // listener is.
        MenusTest::SetUp();
        token = TermsOfServiceMenu::OnAcceptTosEvent.Add([this] { ++accepted; });
    }
    void TearDown() override {
        TermsOfServiceMenu::OnAcceptTosEvent.Remove(token);
        MenusTest::TearDown();
    }

    // Handed out when the listener is added and needed to remove that same listener.
    engine::EventToken token = 0;
    // How often the event was raised during the current test.
    int accepted = 0;
};

TEST_F(TermsTest, AcceptSetsTheFlagRaisesTheEventOnceAndCloses) {
    engine::Ref<TermsOfServiceMenu> menu = menus->ShowTermsOfServiceMenu();
    ASSERT_TRUE(menu);
    // Copied now because the menu and its label are destroyed when the terms are accepted.
    const std::string firstWording = menu->acceptButtonText->text;
    EXPECT_NE(firstWording, TermsOfServiceMenu::OkButtonText);
    menu->AcceptPressed();
    EXPECT_TRUE(Player::instance->hasAcceptedToS);
    // The static query has to agree with the flag on the player.
    EXPECT_TRUE(TermsOfServiceMenu::HasAcceptedTermsOfService());
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(menu);

    // Reread later: a reminder, and accepting again only closes.
    engine::Ref<TermsOfServiceMenu> again = menus->ShowTermsOfServiceMenu();
    EXPECT_EQ(again->acceptButtonText->text, "OK");
    EXPECT_EQ(again->descriptionText->text, "You can view our Terms of Service and Privacy Policy, linked below.");
    again->AcceptPressed();
    // Still one: the second acceptance must not raise the event again for those who listen to it.
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(again);
    EXPECT_TRUE(Player::instance->hasAcceptedToS);
}

// Leaving by the back key is no consent: the menu closes, but flag and counter stay as they were.
TEST_F(TermsTest, TheBackKeyClosesWithoutAccepting) {
    engine::Ref<TermsOfServiceMenu> menu = menus->ShowTermsOfServiceMenu();
    PressBack();
    EXPECT_FALSE(menu);
    EXPECT_FALSE(Player::instance->hasAcceptedToS);
    EXPECT_EQ(accepted, 0);
}

// Replaces the browser with a small script that records its arguments in a file. The tests open a
// link and then read the file to see what a real browser would have been given.
class LinkTest : public TermsTest {
protected:
    void SetUp() override {
        TermsTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("halvorn-link-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // A stand-in browser that writes down each argument it was given, one a line.
        opener = dir / "opener";
        // The script writes to a temporary name and renames the file when it is complete.
        // WaitForArguments looks only for the final name, so it cannot read a half-written list.
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                     (dir / "args.tmp").string() + "\"\nmv \"" + (dir / "args.tmp").string() + "\" \"" +
                                     (dir / "args").string() + "\"\n";
        // Without the execute permission the script could not be started as a program.
        fs::permissions(opener, fs::perms::owner_all);
        engine::Device::SetLinkOpener(opener.string());
    }
    void TearDown() override {
        // The opener is set for the whole process, so it must stop pointing at the script before
        // the folder is removed.
        engine::Device::SetLinkOpener("");
        fs::remove_all(dir);
        TermsTest::TearDown();
    }
    // The opener runs as a process of its own, so its file turns up some time after the call. This
    // polls every 10 milliseconds; if the deadline passes, the result is an empty string and the
    // comparison in the test fails.
    std::string WaitForArguments() {
        // Starting a program can take a while on a loaded machine.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(dir / "args") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir / "args");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
    fs::path opener;
};

TEST_F(LinkTest, TheLinkReachesTheBrowserAsOneArgumentNeverThroughAShell) {
    TermsOfServiceMenu* menu = menus->ShowTermsOfServiceMenu();
    const std::string trap = (dir / "shell-ran").string();
    menu->TermsOfServiceURL = "https://halvorn.example/terms?a=1&b=$(touch" + trap + ");touch" + trap + "`id`";
    menu->LinkPressed();
    // The script writes one line for each argument, so the whole address followed by a single
    // newline means it arrived as exactly one. An address split in two would give an extra line.
    EXPECT_EQ(WaitForArguments(), menu->TermsOfServiceURL + "\n");
    EXPECT_FALSE(fs::exists(trap));
    EXPECT_FALSE(Player::instance->hasAcceptedToS);  // reading is not accepting
}

TEST_F(LinkTest, OnlyWebAddressesAreOpened) {
    // The refused addresses cover other schemes, text that a program could take for an option, web
    // addresses without a host, and spaces or line breaks inside the address.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-version", "", "https://", "http:///x",
                            "https://a.example/x y", "https://a.example/\nx", "ftp://a.example/"}) {
        EXPECT_FALSE(engine::Device::IsWebAddress(url)) << url;
        // Set up anew in each round because each refused address logs its own error.
        halvorn_test::ExpectError("only http and https addresses are opened");
        EXPECT_FALSE(engine::Device::OpenURL(url)) << url;
    }
    // The scheme is matched without regard to case, and a port or a query is no obstacle.
    for (const char* url : {"https://halvorn.example/terms", "HTTP://halvorn.example", "http://127.0.0.1:8080/a?b=c"})
        EXPECT_TRUE(engine::Device::IsWebAddress(url)) << url;
    // A wrongly started opener would write its file a little later, so it gets a moment before the
    // check that there is none.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(dir / "args"));
}

TEST_F(LinkTest, AnOpenerThatCannotStartIsAnError) {
    // Names a program that does not exist in the test folder. The address itself is valid, so the
    // failure can come only from the start, and the caller must learn of it through the result.
    engine::Device::SetLinkOpener((dir / "missing-opener").string());
    halvorn_test::ExpectError("Cannot start");
    EXPECT_FALSE(engine::Device::OpenURL("https://halvorn.example/terms"));
}

// The start-up steps, run as the queue runs them.
class StepsTest : public TermsTest {
protected:
    // Creates the queue on first use and returns the same one for the rest of the test.
    Halvorn::Util::ExecutionStepQueue& Queue() {
        if (!queue) queue = engine::SceneObject::Create("Queue")->AddComponent<Halvorn::Util::ExecutionStepQueue>();
        return *queue;
    }
    Halvorn::Util::ExecutionStepQueue* queue = nullptr;
};

TEST_F(StepsTest, ThePromptOpensOnTopOnlyUntilTheTermsAreAccepted) {
    auto* step = engine::SceneObject::Create("Step")->AddComponent<TermsOfServiceStep>();
    // Gives the prompt something to cover, so the test can tell that it opens on top and hides
    // what is below.
    AlertMenu* below = menus->ShowAlertMessage("Below", "", nullptr);
    step->StartupExecution(Queue(), nullptr);
    ASSERT_EQ(menus->MenuStack().size(), 2u);
    EXPECT_NE(dynamic_cast<TermsOfServiceMenu*>(menus->MenuStack().back()), nullptr);
    EXPECT_FALSE(menus->IsMenuVisible(static_cast<Halvorn::UI::IMenu*>(below)));

    dynamic_cast<TermsOfServiceMenu*>(menus->MenuStack().back())->AcceptPressed();
    step->StartupExecution(Queue(), nullptr);
    // Accepting closed the prompt and left one menu. The second run must add none; a prompt opened
    // again would make it two.
    EXPECT_EQ(menus->MenuStack().size(), 1u);
}

TEST_F(StepsTest, TheMenuStepParentsTheMenusUnderMenuRoot) {
    // Takes the fixture's manager out of the app, so the manager found there afterwards is the one
    // the step made. The fixture's own pointer still refers to the old one.
    app->AppMenuManager = nullptr;
    auto* step = engine::SceneObject::Create("Step")->AddComponent<MenuSetupStep>();
    step->AppMenuManagerTemplate = {"templates/AppMenuManager"};
    step->StartupExecution(Queue(), nullptr);
    AppMenuManager* made = app->AppMenuManager.Get();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, menus);
    // The object carries the plain name of the template.
    EXPECT_EQ(made->GetObject().Name(), "AppMenuManager");
    EXPECT_EQ(made->GetObject().Parent(), &app->GetObject());
    EXPECT_EQ(made->GetMenuParent(), menuRoot);
    // Checks the parent on a real menu too, not only the value the manager reports.
    EXPECT_EQ(made->ShowMatch3Popup()->GetObject().Parent(), menuRoot);
}

TEST_F(StepsTest, WithoutMenuRootTheMenusLiveUnderTheManager) {
    // Has to happen before the step runs, because the step looks for the object by name at that
    // point.
    engine::Destroy(menuRoot);
    app->AppMenuManager = nullptr;
    auto* step = engine::SceneObject::Create("Step")->AddComponent<MenuSetupStep>();
    step->AppMenuManagerTemplate = {"templates/AppMenuManager"};
    halvorn_test::ExpectError("Unable to find gameObject MenuRoot");
    step->StartupExecution(Queue(), nullptr);
    AppMenuManager* made = app->AppMenuManager.Get();
    ASSERT_NE(made, nullptr);
    // The step reports the missing root but goes on, with the manager's own object as the parent.
    EXPECT_EQ(made->GetMenuParent(), &made->GetObject());
}

// Two ways to fail: a template that cannot be found, and one that can be made but does not carry
// the manager. Both must throw, and neither may disturb the manager already set in the app.
TEST_F(StepsTest, AMenuManagerTemplateThatCannotBeMadeFailsTheStep) {
    auto* step = engine::SceneObject::Create("Step")->AddComponent<MenuSetupStep>();
    step->AppMenuManagerTemplate = {"templates/NoSuchMenuManager"};
    halvorn_test::AllowErrors("NoSuchMenuManager");
    EXPECT_THROW(step->StartupExecution(Queue(), nullptr), std::runtime_error);
    step->AppMenuManagerTemplate = {"templates/GameManager"};  // a template without the manager
    EXPECT_THROW(step->StartupExecution(Queue(), nullptr), std::runtime_error);
    EXPECT_EQ(app->AppMenuManager.Get(), menus);  // the stack in place is kept
}

// The build texts, from a resources folder of the test's own.
class BuildTextsTest : public testing::Test {
protected:
    // Points the content path and the built resources at two empty folders, so each test sees only
    // the texts it writes itself.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("halvorn-texts-" + std::to_string(::getpid()));
        fs::create_directories(dir / "content" / "resources");
        fs::create_directories(dir / "built");
        engine::Files::SetContentPath(dir / "content");
        engine::Resources::SetBuiltPath(dir / "built");
    }
    void TearDown() override {
        // Both paths are global, so they are reset before the folder they point to is deleted.
        engine::Resources::SetBuiltPath("");
        engine::Files::SetContentPath("");
        fs::remove_all(dir);
    }
    // Writes or overwrites one built resource. The stream is a temporary that closes at the end of
    // the statement, so the text is on disk before the next read.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / "built" / name) << text; }

    fs::path dir;
};

// The file is rewritten between the calls, so each call has to read it again and may not reuse an
// earlier result.
TEST_F(BuildTextsTest, TheHashIsExactlyFortyCharactersOrNothing) {
    const std::string hash = "0123456789abcdef0123456789abcdef01234567";
    Write("git.txt", hash);
    EXPECT_EQ(Halvorn::Util::GitUtil::GitHash(), hash);
    // The lengths are 39, 41, 41 and 0. The third is a correct hash with a line break after it:
    // the text is not trimmed, so it is refused as well.
    for (const std::string& bad : {hash.substr(0, 39), hash + "8", hash + "\n", std::string()}) {
        Write("git.txt", bad);
        halvorn_test::ExpectError("Git hash cannot be found.");
        // Prints the length on failure, since the texts themselves are hard to tell apart.
        EXPECT_EQ(Halvorn::Util::GitUtil::GitHash(), "") << bad.size();
    }
    // A missing file has to end the same way as a malformed one: the same error and an empty
    // result.
    fs::remove(dir / "built" / "git.txt");
    halvorn_test::ExpectError("Git hash cannot be found.");
    EXPECT_EQ(Halvorn::Util::GitUtil::GitHash(), "");
}

// The failed read comes first and must not be remembered, because the text written afterwards has
// to be found. It is returned unchanged, with its blank line and final line break.
TEST_F(BuildTextsTest, TheLicencesAreTheAssetsTextOrNothing) {
    halvorn_test::ExpectError("Licenses file cannot be found.");
    EXPECT_EQ(Halvorn::Util::LicensesUtil::BundleLicenses(), "");
    Write("QV_LICENSES.txt", "==== libexample ====\n\nPermission is granted.\n");
    EXPECT_EQ(Halvorn::Util::LicensesUtil::BundleLicenses(), "==== libexample ====\n\nPermission is granted.\n");
}

TEST_F(MenusTest, TheLicenceMenuShowsTheTextsWhenItComesToTheTop) {
    const fs::path built = fs::temp_directory_path() / ("halvorn-lic-" + std::to_string(::getpid()));
    fs::create_directories(built);
    std::ofstream(built / "QV_LICENSES.txt") << "==== libexample ====\nPermission is granted.";
    // Set before the menu is shown, because the menu reads its text while it opens.
    engine::Resources::SetBuiltPath(built);
    LicenseMenu* menu = menus->ShowLicenseMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->LicenseText->text, "==== libexample ====\nPermission is granted.");
    // The path is global and must not point at the deleted folder in later tests.
    engine::Resources::SetBuiltPath("");
    fs::remove_all(built);
}

}  // namespace
