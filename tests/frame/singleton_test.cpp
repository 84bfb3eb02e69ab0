// Singleton<T>: registration, lazy creation and its messages, destruction,
// and the engine's null test on a destroyed instance.
#include "frame/Singleton.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "halvorn_test/LogCapture.h"

namespace {

using Halvorn::Util::Singleton;

// Records whether and how often the lazy creation hook ran. The records are static, so they can be
// reset and read with no instance alive.
class LazyProbe : public Singleton<LazyProbe> {
public:
    static inline int autoInitializeCalls = 0;
    static inline bool sawAutoInitializedFlag = false;

protected:
    void AutoInitialize() override {
        ++autoInitializeCalls;
        // Read inside the hook, since reading the flag afterwards could not show whether it was
        // set before or after the hook ran.
        sawAutoInitializedFlag = AutoInitialized();
    }
};

// Registers itself when it wakes without deriving from the singleton, as the
// analytics API does.
class SelfRegistering : public engine::Component {
public:
    // Runs while the component is being added, so the instance is registered by the time
    // AddComponent returns.
    void Awake() override { Singleton<SelfRegistering>::SetInstance(this); }
};

// The registered name is more than a key: it becomes the name of the object made by CreateInstance
// and appears in the singleton's log messages.
ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<LazyProbe>("Tests.LazyProbe");
    engine::RegisterComponent<SelfRegistering>("Tests.SelfRegistering");
}

class SingletonTest : public testing::Test {
protected:
    // A singleton's registration is static and outlives the test that made it. Each test must
    // start with nothing registered and with the probe's counters at zero.
    void SetUp() override {
        // Registrations of earlier tests read as destroyed; clear them so no
        // "created internally" flag carries over.
        Singleton<AppInterface>::SetInstance(nullptr);
        Singleton<LazyProbe>::SetInstance(nullptr);
        Singleton<SelfRegistering>::SetInstance(nullptr);
        LazyProbe::autoInitializeCalls = 0;
        LazyProbe::sawAutoInitializedFlag = false;
    }
    // Counts all captured errors, including those announced with ExpectError. A test with two
    // expected errors compares with 2, not 0.
    static int ErrorCount() {
        return static_cast<int>(halvorn_test::LogCapture::Current().Messages(engine::LogLevel::Error).size());
    }
};

TEST_F(SingletonTest, InstanceBeforeCreateLogsCreatesAndLaterCreateReusesIt) {
    halvorn_test::ExpectError("Auto initialization of singleton AppInterface not allowed.");
    // Lazy creation that is not allowed is reported but not refused: the caller still gets a
    // usable instance, marked as auto-initialized.
    AppInterface* lazy = AppInterface::Instance();
    ASSERT_NE(lazy, nullptr);
    EXPECT_EQ(lazy->GetObject().Name(), "AppInterface");
    EXPECT_TRUE(lazy->AutoInitialized());
    EXPECT_FALSE(lazy->GetObject().IsTemplate());

    halvorn_test::ExpectError("Calling CreateInstance for AppInterface when instance already created.");
    // With an instance present, CreateInstance logs an error and returns the existing one, so
    // callers never end up with two.
    EXPECT_EQ(AppInterface::CreateInstance(), lazy);
    EXPECT_EQ(AppInterface::Instance(), lazy);
    // Exactly two errors, one for each misuse. The last Instance call found the registered
    // instance and logged nothing.
    EXPECT_EQ(ErrorCount(), 2);
}

TEST_F(SingletonTest, CreateInstanceMakesANamedObjectWithoutAutoInitialize) {
    LazyProbe* made = LazyProbe::CreateInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetObject().Name(), "Tests.LazyProbe");
    EXPECT_FALSE(made->AutoInitialized());
    // The hook belongs to lazy creation alone. Code that calls CreateInstance has to do any such
    // set-up itself.
    EXPECT_EQ(LazyProbe::autoInitializeCalls, 0);
    EXPECT_TRUE(LazyProbe::DoesInstanceExist());
    EXPECT_EQ(LazyProbe::Instance(), made);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SingletonTest, LazyInstanceRunsAutoInitializeOnceWithTheFlagSet) {
    halvorn_test::ExpectError("Auto initialization of singleton Tests.LazyProbe not allowed.");
    LazyProbe* first = LazyProbe::Instance();
    // The first call registers what it made, so the second finds it and neither creates nor runs
    // the hook again.
    LazyProbe* second = LazyProbe::Instance();
    EXPECT_EQ(first, second);
    EXPECT_EQ(LazyProbe::autoInitializeCalls, 1);
    EXPECT_TRUE(LazyProbe::sawAutoInitializedFlag);
}

TEST_F(SingletonTest, AllowedLazyCreationIsNotLogged) {
    LazyProbe::SetAllowLazyInitialization(true);
    LazyProbe* made = LazyProbe::Instance();
    // The permission is static for the class and would carry over into later tests, where the
    // error they expect for a lazy creation would then be missing.
    LazyProbe::SetAllowLazyInitialization(false);
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(LazyProbe::autoInitializeCalls, 1);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SingletonTest, SettingTheRegisteredInstanceAgainLogsNothing) {
    AppInterface* made = AppInterface::CreateInstance();
    // The instance was made internally, so replacing it would log an error and destroy it. Passing
    // the same pointer must be recognised first, or the class would destroy the very object it is
    // being given.
    AppInterface::SetInstance(made);
    EXPECT_EQ(AppInterface::Instance(), made);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SingletonTest, ReplacingAnInternalInstanceDestroysIt) {
    AppInterface* made = AppInterface::CreateInstance();
    // The reference turns false when its target is destroyed. The raw pointer cannot show that and
    // must not be used after the replacement.
    engine::Ref<AppInterface> madeRef(made);
    auto* placed = engine::SceneObject::Create("Placed")->AddComponent<AppInterface>();

    halvorn_test::ExpectError("Setting Instance for AppInterface when instance created internally.");
    // The outside instance wins. The one the class made is destroyed, since the class would
    // otherwise lose its hold on it and leave it in the scene.
    AppInterface::SetInstance(placed);
    EXPECT_FALSE(madeRef);
    EXPECT_EQ(AppInterface::Instance(), placed);
}

TEST_F(SingletonTest, DestroyInstanceDestroysOnlyWhatItMade) {
    AppInterface* made = AppInterface::CreateInstance();
    // Watches the scene object and not just the component: DestroyInstance has to remove the whole
    // object that CreateInstance made.
    engine::Ref<engine::SceneObject> object(&made->GetObject());
    AppInterface::DestroyInstance();
    EXPECT_FALSE(object);
    EXPECT_FALSE(AppInterface::DoesInstanceExist());

    auto* placed = engine::SceneObject::Create("Placed")->AddComponent<AppInterface>();
    AppInterface::SetInstance(placed);
    halvorn_test::ExpectError(
        "Shared instance not created with CreateInstance() method, use SetInstance to null to clear reference.");
    // The placed instance was handed in through SetInstance, so the class does not own it. The
    // call is refused with an error, and both the object and its registration stay.
    AppInterface::DestroyInstance();
    EXPECT_TRUE(placed->IsAlive());
    EXPECT_EQ(AppInterface::Instance(), placed);

    // Passing null only drops the registration. The object lives on and remains the business of
    // whoever placed it.
    AppInterface::SetInstance(nullptr);
    EXPECT_FALSE(AppInterface::DoesInstanceExist());
    EXPECT_TRUE(placed->IsAlive());
}

TEST_F(SingletonTest, DestroyedInstanceCountsAsAbsentWithoutCreatingOne) {
    auto* object = engine::SceneObject::Create("Analytics");
    auto* registered = object->AddComponent<SelfRegistering>();
    EXPECT_EQ(Singleton<SelfRegistering>::Instance(), registered);

    // The engine destroys the object without telling the singleton, which is left with a
    // registration that must read as null.
    engine::Destroy(object);
    EXPECT_FALSE(Singleton<SelfRegistering>::DoesInstanceExist());
    // Asked twice so that a first query that quietly created or registered something would show up
    // in the second.
    EXPECT_FALSE(Singleton<SelfRegistering>::DoesInstanceExist());
    EXPECT_EQ(ErrorCount(), 0);  // asking created nothing, so nothing was logged
}

// The flag of an instance the class made must not survive its destruction by
// the engine: a scene object registered afterwards is not the class's to destroy.
TEST_F(SingletonTest, AnOutsideInstanceRegisteredAfterAnEngineDestroyIsNeverDestroyed) {
    AppInterface* made = AppInterface::CreateInstance();
    engine::Destroy(&made->GetObject());
    auto* placed = engine::SceneObject::Create("Placed")->AddComponent<AppInterface>();

    halvorn_test::ExpectError("Setting Instance for AppInterface when instance created internally.");
    // The error shows that the flag is still set after the engine's destroy. This call must clear
    // it while registering the placed object, or the DestroyInstance below would destroy that
    // object.
    AppInterface::SetInstance(placed);
    halvorn_test::ExpectError("Shared instance not created with CreateInstance() method");
    AppInterface::DestroyInstance();
    EXPECT_TRUE(placed->IsAlive());
    EXPECT_EQ(AppInterface::Instance(), placed);
}

TEST_F(SingletonTest, AppInterfaceStartsWithEveryServiceEmpty) {
    AppInterface* locator = AppInterface::CreateInstance();
    // Nothing is filled in at creation, so code that runs before a service has been assigned has
    // to expect an empty entry.
    EXPECT_EQ(locator->Config, nullptr);
    EXPECT_FALSE(locator->AppMenuManager);
    EXPECT_FALSE(locator->TimeServiceManager);
    EXPECT_FALSE(locator->performanceLogger);
    EXPECT_FALSE(locator->CameraManager);
}

}  // namespace
