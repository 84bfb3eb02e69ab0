// The menu stack: the order of calls on push and removal, queued changes, the
// back key, and the misuse messages.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/FrameInput.h"
#include "engine/input/Input.h"
#include "engine/scene/Template.h"
#include "engine/types/TypeRegistry.h"
#include "frame/menus/MenuManager.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

using Halvorn::UI::IMenu;
using Halvorn::UI::MenuManager;
using Journal = std::vector<std::string>;

// Writes each callback it gets to a journal as "tag.call", so a test can compare the exact order
// of calls across several menus. The answers to the manager's questions are plain fields, and the
// two hooks let a test act from inside a callback.
class TestMenu : public engine::Component, public IMenu {
public:
    // Starts with a journal of its own so that a menu copied from a template can note calls too;
    // Make swaps in the fixture's shared one.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::string tag = "menu";
    bool hides = true;
    bool blocks = true;
    std::function<bool(TestMenu&)> onBack;
    std::function<void(TestMenu&)> onTop;
    MenuManager* manager = nullptr;

    engine::SceneObject* gameObject() override { return &GetObject(); }
    void SetMenuManager(MenuManager* m) override { manager = m; }
    bool DoesHideMenusBelowMenu() override { return hides; }
    bool DoesBlockInteractionBelowMenu() override { return blocks; }
    void MenuDidBecomeTopMenu() override {
        Note("MenuDidBecomeTopMenu");
        if (onTop) onTop(*this);
    }
    void MenuAddedToMenuManager(MenuManager*) override { Note("MenuAddedToMenuManager"); }
    void MenuRemovedFromMenuManager(MenuManager*) override { Note("MenuRemovedFromMenuManager"); }
    void SetMenuToBeVisible(bool v) override {
        Note(std::string("SetMenuToBeVisible(") + (v ? "true" : "false") + ")");
    }
    void SetMenuInteractability(bool v) override {
        Note(std::string("SetMenuInteractability(") + (v ? "true" : "false") + ")");
    }
    bool HandleAndroidBackNavigation() override {
        Note("HandleAndroidBackNavigation");
        return onBack ? onBack(*this) : false;
    }

private:
    void Note(const std::string& what) { journal->push_back(tag + "." + what); }
};

// Matches a lookup for TestMenu through its base class, which lets one template carry two
// components that both qualify.
class OtherMenu : public TestMenu {};

// The registered names appear in the expected messages, as in "A (Tests.TestMenu)". The hides flag
// is registered as a field because one test checks that a template's value reaches the copy.
ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<TestMenu>("Tests.TestMenu").Field("hides", &TestMenu::hides);
    engine::RegisterComponent<OtherMenu, TestMenu>("Tests.OtherMenu");
}

class MenuManagerTest : public testing::Test {
protected:
    void SetUp() override {
        root = engine::SceneObject::Create("MenuRoot");
        manager = engine::SceneObject::Create("Menus")->AddComponent<MenuManager>();
        manager->SetMenuParent(root);
        // Builds one handler per event from its label. Each handler also checks that the sender
        // and the event arguments name this manager before it writes the label to the journal.
        auto note = [this](const char* what) {
            return [this, what](MenuManager* sender, const Halvorn::UI::MenuManagerChangedEventArgs& args) {
                EXPECT_EQ(sender, manager);
                EXPECT_EQ(args.MenuManager, manager);
                journal->push_back(what);
            };
        };
        manager->TopMenuChanged.Add(note("TopMenuChanged"));
        manager->MenuManagerChanged.Add(note("MenuManagerChanged"));
    }

    // Makes a menu without pushing it, and sets its flags first because the manager needs them
    // during a push.
    TestMenu* Make(const std::string& tag, bool hides, bool blocks) {
        auto* menu = engine::SceneObject::Create(tag)->AddComponent<TestMenu>();
        menu->journal = journal;
        menu->tag = tag;
        menu->hides = hides;
        menu->blocks = blocks;
        return menu;
    }

    TestMenu* Push(const std::string& tag, bool hides, bool blocks) {
        return manager->AddMenu(Make(tag, hides, blocks));
    }

    // The release is fed after the frame, so the key is down for the frame that handles it and is
    // not still held in a later one.
    void PressBack() {
        engine::input::Input::FeedKey(engine::input::Key::Escape, true);
        halvorn_test::RunFrames(1);
        engine::input::Input::FeedKey(engine::input::Key::Escape, false);
    }

    static constexpr const char* kUnhandled = "No menus were able to handle the android back button action.";
    int Unhandled() const { return halvorn_test::LogCapture::Current().Count(engine::LogLevel::Info, kUnhandled); }

    engine::input::FrameInput input;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    engine::SceneObject* root = nullptr;
    MenuManager* manager = nullptr;
};

// Pins the phases of a push: visibility from the top down, then interactability in the same order,
// then the added and top callbacks, then the two events. Menus are thus in their new state before
// anyone is told about the change.
TEST_F(MenuManagerTest, PushingAHiderHidesTheMenuBelowThenTellsTheNewTop) {
    auto* b = Push("B", true, true);
    journal->clear();
    auto* a = Push("A", true, true);
    EXPECT_EQ(*journal,
              (Journal{"A.SetMenuToBeVisible(true)", "B.SetMenuToBeVisible(false)", "A.SetMenuInteractability(true)",
                       "B.SetMenuInteractability(false)", "A.MenuAddedToMenuManager", "A.MenuDidBecomeTopMenu",
                       "TopMenuChanged", "MenuManagerChanged"}));
    EXPECT_TRUE(manager->IsTopMenu(a));
    EXPECT_FALSE(manager->IsMenuVisible(b));
    EXPECT_FALSE(manager->IsMenuInteractable(b));
    EXPECT_EQ(a->manager, manager);
    EXPECT_EQ(a->GetObject().Parent(), root);
    EXPECT_EQ(manager->MenuStack(), (std::vector<IMenu*>{b, a}));
}

TEST_F(MenuManagerTest, PushingANonHiderLeavesTheMenuBelowAlone) {
    auto* a = Push("A", true, true);
    journal->clear();
    Push("C", false, false);
    // Nothing is called on A: its visibility and interactability do not change, and unchanged
    // states are not sent again.
    EXPECT_EQ(*journal,
              (Journal{"C.SetMenuToBeVisible(true)", "C.SetMenuInteractability(true)", "C.MenuAddedToMenuManager",
                       "C.MenuDidBecomeTopMenu", "TopMenuChanged", "MenuManagerChanged"}));
    EXPECT_TRUE(manager->IsMenuVisible(a));
    EXPECT_TRUE(manager->IsMenuInteractable(a));
}

TEST_F(MenuManagerTest, RemovingAMenuBelowTheTopOnlyRaisesTheChange) {
    auto* b = Push("B", false, false);
    Push("A", false, false);
    journal->clear();
    engine::Ref<engine::SceneObject> bObject = &b->GetObject();
    manager->RemoveMenu(b, true);
    EXPECT_EQ(*journal, (Journal{"B.MenuRemovedFromMenuManager", "MenuManagerChanged"}));
    EXPECT_FALSE(bObject);
    EXPECT_FALSE(manager->IsMenuInStack(b));
}

// Two pushes asked for during one change both land; removing that menu then
// takes its top entry, so the top changes and the other entry becomes the top.
TEST_F(MenuManagerTest, AMenuStackedTwiceLeavesFromTheTop) {
    TestMenu* b = Make("B", false, false);
    auto* a = Make("A", true, true);
    bool pushed = false;
    a->onTop = [&](TestMenu&) {
        // The hook asks once only; without the guard it would queue B again if A ever became top
        // again.
        if (std::exchange(pushed, true)) return;
        manager->AddMenu(b);
        // AddMenu refuses a menu that is already on the stack, but while A's push is under way B
        // is only queued, so neither request finds it there.
        manager->AddMenu(b);
    };
    manager->AddMenu(a);
    ASSERT_EQ(manager->MenuStack(), (std::vector<IMenu*>{a, b, b}));
    journal->clear();
    manager->RemoveMenu(b, false);
    EXPECT_EQ(manager->MenuStack(), (std::vector<IMenu*>{a, b}));
    EXPECT_EQ(*journal, (Journal{"B.MenuRemovedFromMenuManager", "B.MenuDidBecomeTopMenu", "TopMenuChanged",
                                 "MenuManagerChanged"}));
}

TEST_F(MenuManagerTest, RemovingTheTopShowsTheMenuBelowAndMakesItTop) {
    Push("B", true, true);
    auto* a = Push("A", true, true);
    journal->clear();
    manager->RemoveMenu(a, false);
    // The removed menu is told first, then the one uncovered is made visible and interactable
    // before it hears that it is top. A gets no SetMenuToBeVisible(false).
    EXPECT_EQ(*journal,
              (Journal{"A.MenuRemovedFromMenuManager", "B.SetMenuToBeVisible(true)", "B.SetMenuInteractability(true)",
                       "B.MenuDidBecomeTopMenu", "TopMenuChanged", "MenuManagerChanged"}));
    EXPECT_TRUE(a->GetObject().IsAlive());  // not destroyed without the flag
}

TEST_F(MenuManagerTest, ChangesAskedForDuringAChangeRunAfterItInOrder) {
    auto* a = Make("A", false, false);
    TestMenu* b = Make("B", false, false);
    a->onTop = [&](TestMenu&) {
        manager->AddMenu(b);
        // Follows AddMenu directly, so its place in the journal shows that AddMenu returned
        // without having touched B.
        journal->push_back("asked for B");
    };
    manager->AddMenu(a);
    EXPECT_EQ(*journal,
              (Journal{"A.SetMenuToBeVisible(true)", "A.SetMenuInteractability(true)", "A.MenuAddedToMenuManager",
                       "A.MenuDidBecomeTopMenu", "asked for B", "TopMenuChanged", "MenuManagerChanged",
                       "B.SetMenuToBeVisible(true)", "B.SetMenuInteractability(true)", "B.MenuAddedToMenuManager",
                       "B.MenuDidBecomeTopMenu", "TopMenuChanged", "MenuManagerChanged"}));
    // Both pushes are done when the outer AddMenu returns; no frame is needed to empty the queue.
    EXPECT_EQ(manager->MenuStack(), (std::vector<IMenu*>{a, b}));
}

TEST_F(MenuManagerTest, AMenuThatClosesItselfOnTheBackKeyLeavesAfterTheWalk) {
    auto* b = Push("B", true, true);
    auto* a = Push("A", true, true);
    engine::Ref<engine::SceneObject> aObject = &a->GetObject();
    a->onBack = [&](TestMenu& self) {
        // Removal is put off until the walk over the stack ends, so self is still alive for the
        // rest of this handler.
        self.manager->RemoveMenu(&self, true);
        journal->push_back("closing A");
        // Returning true ends the walk, which is why B is not asked for the same key press.
        return true;
    };
    journal->clear();
    PressBack();
    EXPECT_EQ(*journal, (Journal{"A.HandleAndroidBackNavigation", "closing A", "A.MenuRemovedFromMenuManager",
                                 "B.SetMenuToBeVisible(true)", "B.SetMenuInteractability(true)",
                                 "B.MenuDidBecomeTopMenu", "TopMenuChanged", "MenuManagerChanged"}));
    EXPECT_FALSE(aObject);
    EXPECT_TRUE(manager->IsTopMenu(b));
    EXPECT_EQ(Unhandled(), 0);
}

TEST_F(MenuManagerTest, TheBackKeyPassesATopMenuThatDeclinesWhenItDoesNotBlock) {
    auto* a = Push("A", true, true);
    a->onBack = [](TestMenu&) { return true; };
    Push("C", false, false);
    journal->clear();
    PressBack();
    // C has no hook and so declines; as it does not block, the key goes on to A, which takes it.
    // No event follows because the stack is unchanged.
    EXPECT_EQ(*journal, (Journal{"C.HandleAndroidBackNavigation", "A.HandleAndroidBackNavigation"}));
    EXPECT_EQ(Unhandled(), 0);
}

TEST_F(MenuManagerTest, TheBackKeyStopsUnderABlockingMenuThatDeclines) {
    auto* a = Push("A", false, false);
    // A would take the key, so the unhandled message proves that it was not asked.
    a->onBack = [](TestMenu&) { return true; };
    Push("C", false, true);
    journal->clear();
    PressBack();
    EXPECT_EQ(*journal, (Journal{"C.HandleAndroidBackNavigation"}));
    EXPECT_EQ(Unhandled(), 1);
}

TEST_F(MenuManagerTest, TheBackKeyOnAnEmptyStackIsLoggedAsUnhandled) {
    PressBack();
    EXPECT_EQ(Unhandled(), 1);
    halvorn_test::RunFrames(1);  // no key this frame: nothing more
    EXPECT_EQ(Unhandled(), 1);
}

TEST_F(MenuManagerTest, TheSubstituteHandlerTakesTheBackKeyAlone) {
    auto* a = Push("A", true, true);
    // A would take the key if asked; the empty journal shows that the walk is skipped entirely
    // while a substitute is registered.
    a->onBack = [](TestMenu&) { return true; };
    int substituted = 0;
    manager->SubstituteHandlerForAndroidBackButton.Add([&] { ++substituted; });
    journal->clear();
    PressBack();
    EXPECT_EQ(substituted, 1);
    EXPECT_TRUE(journal->empty());
    EXPECT_EQ(Unhandled(), 0);
}

TEST_F(MenuManagerTest, ATemplateWithTwoMenuComponentsIsRefused) {
    auto prefab = engine::SceneObject::CreateTemplateRoot("Twice");
    prefab->AddComponent<TestMenu>();
    prefab->AddComponent<OtherMenu>();
    // The name ends in (Clone) because the check is made on the copy, which then has to be removed
    // again.
    halvorn_test::ExpectError("Twice(Clone) (SceneObject) must have exactly one Tests.TestMenu component");
    EXPECT_EQ(manager->CreateAndAddMenu<TestMenu>(prefab.get()), nullptr);
    // Gives the refused copy a frame to be destroyed before the parent's children are counted.
    halvorn_test::RunFrames(1);
    EXPECT_EQ(root->ChildCount(), 0u);
    EXPECT_TRUE(manager->MenuStack().empty());
}

TEST_F(MenuManagerTest, ATemplateIsCopiedUnderTheMenuParentAndPushed) {
    auto prefab = engine::SceneObject::CreateTemplateRoot("Dialog");
    // The default is true, so false on the copy must have come from the template.
    prefab->AddComponent<TestMenu>()->hides = false;
    auto* menu = manager->CreateAndAddMenu<TestMenu>(prefab.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetObject().Parent(), root);
    EXPECT_FALSE(menu->hides);
    EXPECT_TRUE(manager->IsTopMenu(menu));
}

TEST_F(MenuManagerTest, MisuseIsLoggedAndChangesNothing) {
    auto* a = Push("A", true, true);
    auto prefab = engine::SceneObject::CreateTemplateRoot("Prefab");
    auto* prefabMenu = prefab->AddComponent<TestMenu>();
    auto* stray = Make("Stray", true, true);
    struct Case {
        std::string message;
        std::function<void()> act;
    };
    // The casts on nullptr pick the overload, since menu and object versions take the same literal
    // and each has its own message.
    const std::vector<Case> cases = {
        {"null menu sent to AddMenuToStack in Halvorn.UI.MenuManager.",
         [&] { manager->AddMenu<TestMenu>(static_cast<TestMenu*>(nullptr)); }},
        {"null gameObject sent to AddMenu in Halvorn.UI.MenuManager.",
         [&] { manager->AddMenu<TestMenu>(static_cast<engine::SceneObject*>(nullptr)); }},
        {"A (Tests.TestMenu) has already been added to the stack.", [&] { manager->AddMenu(a); }},
        {"Prefab (Tests.TestMenu) must be an existing menu and not a prefab.  Try calling CreateAndAddMenu instead.",
         [&] { manager->AddMenu(prefabMenu); }},
        {"null menu sent to CreateAndAddMenu in Halvorn.UI.MenuManager",
         [&] { manager->CreateAndAddMenu<TestMenu>(static_cast<TestMenu*>(nullptr)); }},
        {"null prefab sent to in CreateAndAddMenu Halvorn.UI.MenuManager",
         [&] { manager->CreateAndAddMenu<TestMenu>(static_cast<const engine::SceneObject*>(nullptr)); }},
        {"Trying to remove Stray (Tests.TestMenu) which isn't in the stack", [&] { manager->RemoveMenu(stray, true); }},
        {"null gameObject sent to RemoveMenu in Halvorn.UI.MenuManager",
         [&] { manager->RemoveMenu(static_cast<engine::SceneObject*>(nullptr), true); }},
        {"null menu sent to RemoveMenuFromStack in Halvorn.UI.MenuManager",
         [&] { manager->RemoveMenu(static_cast<IMenu*>(nullptr), true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Drops the messages of the previous cases so that the check after the call sees this case
        // alone.
        halvorn_test::LogCapture::Current().Clear();
        halvorn_test::ExpectError(c.message);
        c.act();
        EXPECT_TRUE(halvorn_test::LogCapture::Current().Contains(engine::LogLevel::Error, c.message));
        EXPECT_EQ(manager->MenuStack(), (std::vector<IMenu*>{a}));
    }
    // The refused removal asked for destruction too; a menu that is not on the stack must survive
    // it.
    EXPECT_TRUE(stray->GetObject().IsAlive());
}

TEST_F(MenuManagerTest, TheIntegrityCheckNamesAMenuMovedAway) {
    auto* a = Push("A", false, false);
    // Moves the menu behind the manager's back. Nothing is reported yet; the next change to the
    // stack runs the check.
    a->GetObject().SetParent(nullptr);
    halvorn_test::ExpectError(
        "A (Tests.TestMenu) was moved to a different parent outside of the Halvorn.UI.MenuManager");
    Push("B", false, false);
}

TEST_F(MenuManagerTest, ANewMenuParentTakesTheStackedMenus) {
    auto* a = Push("A", false, false);
    auto* b = Push("B", false, false);
    auto* other = engine::SceneObject::Create("Other");
    manager->SetMenuParent(other);
    EXPECT_EQ(a->GetObject().Parent(), other);
    // Index 1 after A's 0: the move keeps the stack order among the siblings.
    EXPECT_EQ(b->GetObject().SiblingIndex(), 1);
    manager->SetMenuParent(nullptr);
    EXPECT_EQ(a->GetObject().Parent(), &manager->GetObject());
}

TEST_F(MenuManagerTest, AMenuDestroyedOnTheStackIsSkippedAndTheStackGoesOn) {
    auto* b = Push("B", true, true);
    auto* a = Push("A", true, true);
    // Made while B lives, so C cannot be given B's address once B is freed.
    auto* c = Make("C", false, false);
    IMenu* bMenu = b;  // B's identity outlives its memory
    // Destroyed directly rather than through RemoveMenu, so the manager still holds an entry for
    // it.
    engine::Destroy(&b->GetObject());
    halvorn_test::RunFrames(1);  // frees B: a call into it now trips the sanitizer
    journal->clear();
    constexpr const char* kDestroyed = "menu exists in Halvorn.UI.MenuManager but it's destroyed";
    halvorn_test::ExpectError(kDestroyed);
    manager->AddMenu(c);
    // Set again because each change with the dead entry on the stack reports it anew.
    halvorn_test::ExpectError(kDestroyed);
    manager->RemoveMenu(a, false);
    // A is a hider with a dead menu below it: B gets no calls in either change. A leaves from
    // under C, so the top does not change.
    EXPECT_EQ(*journal, (Journal{"C.SetMenuToBeVisible(true)", "C.SetMenuInteractability(true)",
                                 "C.MenuAddedToMenuManager", "C.MenuDidBecomeTopMenu", "TopMenuChanged",
                                 "MenuManagerChanged", "A.MenuRemovedFromMenuManager", "MenuManagerChanged"}));
    journal->clear();
    manager->RemoveMenu(bMenu, true);  // the dead entry can still be taken off, silently
    EXPECT_EQ(*journal, (Journal{"MenuManagerChanged"}));
    // No error is expected here: with the dead entry gone the stack is whole again.
    auto* d = Push("D", false, false);
    EXPECT_EQ(manager->MenuStack(), (std::vector<IMenu*>{c, d}));
    EXPECT_TRUE(manager->IsMenuVisible(c));
}

TEST_F(MenuManagerTest, ANewMenuAtTheAddressOfADestroyedOneIsItsOwnEntry) {
    // Allocators reuse freed memory: a new menu can take the address of one
    // destroyed while still on the stack. It is a new menu, not a duplicate.
    Push("Bottom", false, false);
    auto* dead = Push("Dead", false, false);
    IMenu* deadMenu = dead;
    engine::Destroy(&dead->GetObject());
    halvorn_test::RunFrames(1);
    // Allowed rather than expected, since the test may skip before any change reports the dead
    // menu.
    halvorn_test::AllowErrors("menu exists in Halvorn.UI.MenuManager but it's destroyed");
    TestMenu* reused = nullptr;
    for (int i = 0; i < 64 && !reused; ++i) {
        // Candidates that do not match stay alive, so each new one must get a different address
        // until one matches.
        auto* candidate = Make("New", false, false);
        // Compared as IMenu pointers because the IMenu part may lie at another address than the
        // start of the TestMenu.
        if (static_cast<IMenu*>(candidate) == deadMenu) reused = candidate;
    }
    if (!reused) GTEST_SKIP() << "the allocator did not reuse the address";
    EXPECT_EQ(manager->AddMenu(reused), reused);
    EXPECT_TRUE(manager->IsTopMenu(reused));
    EXPECT_TRUE(manager->IsMenuVisible(reused));
}

TEST_F(MenuManagerTest, AQueuedPushOfAMenuDestroyedBeforeItsTurnIsDropped) {
    auto* a = Make("A", false, false);
    auto* b = Make("B", false, false);
    a->onTop = [&](TestMenu&) {
        manager->AddMenu(b);
        // B is destroyed between the request and its turn, so the manager has to look at it again
        // when the push comes up.
        engine::Destroy(&b->GetObject());
        journal->push_back("asked for B, then destroyed it");
    };
    manager->AddMenu(a);
    // No entry of B's and no error: the push is dropped silently, and its events are not raised
    // either.
    EXPECT_EQ(*journal, (Journal{"A.SetMenuToBeVisible(true)", "A.SetMenuInteractability(true)",
                                 "A.MenuAddedToMenuManager", "A.MenuDidBecomeTopMenu", "asked for B, then destroyed it",
                                 "TopMenuChanged", "MenuManagerChanged"}));
    EXPECT_EQ(manager->MenuStack(), (std::vector<IMenu*>{a}));
    halvorn_test::RunFrames(1);
    auto* c = Push("C", false, false);
    EXPECT_EQ(manager->MenuStack(), (std::vector<IMenu*>{a, c}));
}

TEST_F(MenuManagerTest, AThrowingChangeHandlerIsLoggedAndDoesNotLeaveTheStackChanging) {
    struct Case {
        bool onTopMenuChanged;
        std::function<void()> fail;
        std::string message;
    };
    // The int covers errors that are not std::exception: they carry no text and are logged as
    // unknown.
    const std::vector<Case> cases = {
        {true, [] { throw std::runtime_error("boom"); },
         "Exception in a TopMenuChanged handler of Menus (Halvorn.UI.MenuManager): boom"},
        {false, [] { throw std::runtime_error("boom"); },
         "Exception in a MenuManagerChanged handler of Menus (Halvorn.UI.MenuManager): boom"},
        {true, [] { throw 7; }, "Exception in a TopMenuChanged handler of Menus (Halvorn.UI.MenuManager): unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A manager of its own for each case keeps the other cases' handlers out. It is named
        // Menus because the message contains that name.
        auto* stack = engine::SceneObject::Create("Menus")->AddComponent<MenuManager>();
        auto* queued = Make("Queued", false, false);
        bool thrown = false;
        auto& event = c.onTopMenuChanged ? stack->TopMenuChanged : stack->MenuManagerChanged;
        event.Add([&](MenuManager*, const Halvorn::UI::MenuManagerChangedEventArgs&) {
            // The handler runs again for the queued push and for Later; failing there too would
            // mix further errors into the case.
            if (std::exchange(thrown, true)) return;
            // Queued before the throw, so the test shows that the failed handler does not cost the
            // waiting change.
            stack->AddMenu(queued);  // queued behind the change under way
            c.fail();
        });
        halvorn_test::ExpectError(c.message);
        auto* first = stack->AddMenu(Make("First", false, false));
        EXPECT_EQ(stack->MenuStack(), (std::vector<IMenu*>{first, queued}));
        // Would be queued and not applied if the throw had left the manager marked as changing.
        auto* later = stack->AddMenu(Make("Later", false, false));
        EXPECT_EQ(stack->MenuStack(), (std::vector<IMenu*>{first, queued, later}));
    }
}

TEST_F(MenuManagerTest, AThrowingMenuCallbackDoesNotLeaveTheStackChanging) {
    // The error escapes to the caller (the frame loop logs it), but the next
    // change must still be applied at once rather than queued for ever.
    auto* thrower = Make("Thrower", false, false);
    thrower->onTop = [](TestMenu&) { throw std::runtime_error("top failed"); };
    // Unlike a failing event handler, a failing menu callback reaches the caller. Thrower stays on
    // the stack, as its entry was made before the callback.
    EXPECT_THROW(manager->AddMenu(thrower), std::runtime_error);
    thrower->onTop = nullptr;
    auto* next = Push("Next", false, false);
    EXPECT_EQ(manager->MenuStack(), (std::vector<IMenu*>{thrower, next}));

    // The walk for the back key defers changes too, so a throw there must also end that state or
    // Last would stay queued.
    next->onBack = [](TestMenu&) -> bool { throw std::runtime_error("back failed"); };
    halvorn_test::ExpectError("back failed");  // logged by the frame loop
    PressBack();
    auto* last = Push("Last", false, false);
    EXPECT_EQ(manager->MenuStack(), (std::vector<IMenu*>{thrower, next, last}));
}

}  // namespace
