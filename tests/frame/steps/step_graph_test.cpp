// The dependency map and the checks made before a run: map shape in both
// orders, the cycle path, missing steps and missing types, and the exact
// messages a start reports for each kind of bad configuration.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "StepTestKit.h"
#include "engine/types/TypeRegistry.h"
#include "halvorn_test/LogCapture.h"

namespace steps_test {
namespace {

using Steps = std::vector<ExecutionStep*>;

StepType TypeOf(const char* name) {
    StepType type = engine::TypeRegistry::Find(name);
    EXPECT_NE(type, nullptr) << name;
    return type;
}

// Lists three steps, A, B and C, in that order, which the expected key orders, paths and messages
// below rely on. Rebuild runs this SetUp again, so the three pointers then name the new steps and
// a pointer saved earlier must not be used.
class StepGraphTest : public QueueTest {
public:
    void SetUp() override {
        QueueTest::SetUp();
        a = AddStep("A");
        b = AddStep("B");
        c = AddStep("C");
    }
    Steps All() const { return {a, b, c}; }
    static Steps Keys(const StepDependencyMap& map) {
        Steps keys;
        for (const auto& entry : map.Entries()) keys.push_back(entry.first);
        return keys;
    }

    TestStep* a = nullptr;
    TestStep* b = nullptr;
    TestStep* c = nullptr;
};

// C is wired first, yet B comes first among the keys: the steps are walked in list order, not in
// the order they were wired. C's own list keeps its order and its second B.
TEST_F(StepGraphTest, MapKeysFollowFirstUseAndKeepDuplicates) {
    Depend(c, {b, a, b});
    Depend(b, {a});
    const auto map = ExecutionStepQueue::CreateDependencyDict(All(), false);
    EXPECT_EQ(Keys(map), (Steps{b, c}));
    EXPECT_EQ(*map.Find(c), (Steps{b, a, b}));
    EXPECT_EQ(*map.Find(b), (Steps{a}));
    EXPECT_EQ(map.Find(a), nullptr);  // waits for nothing: no key
}

// B waiting for A turns into A waiting for B, and C waiting for B into B waiting for C. C then
// waits for nothing and has no key.
TEST_F(StepGraphTest, ReverseOrderMakesEveryDependencyWaitForItsDependents) {
    Depend(c, {b});
    Depend(b, {a});
    const auto map = ExecutionStepQueue::CreateDependencyDict(All(), true);
    EXPECT_EQ(Keys(map), (Steps{a, b}));
    EXPECT_EQ(*map.Find(a), (Steps{b}));
    EXPECT_EQ(*map.Find(b), (Steps{c}));
}

TEST_F(StepGraphTest, TypeDependenciesComeFirstAndIncludeTheStepItself) {
    auto* other = AddStepOf<OtherTestStep>("O");
    c->hasTypeDependencies = true;
    // The first type matches only O. The second matches A, B, C and O, in list order, and the
    // assigned A comes last, which gives the six entries expected below.
    c->typeDependencies = {TypeOf("Halvorn.Tests.OtherTestStep"), TypeOf("Halvorn.Tests.TestStep")};
    Depend(c, {a});
    const auto map = ExecutionStepQueue::CreateDependencyDict({a, b, c, other}, false);
    // OtherTestStep is a TestStep too, and so is C itself.
    EXPECT_EQ(*map.Find(c), (Steps{other, a, b, c, other, a}));
}

TEST_F(StepGraphTest, EmptyDependencyEntriesAreLoggedAndSkipped) {
    b->AssignedDependencies.emplace();
    b->AssignedDependencies->push_back(engine::Ref<ExecutionStep>());
    b->AssignedDependencies->push_back(engine::Ref<ExecutionStep>(a));
    halvorn_test::ExpectError("Null step dependency in B (Halvorn.Tests.TestStep) AssignedDependencies list.");
    const auto map = ExecutionStepQueue::CreateDependencyDict(All(), false);
    EXPECT_EQ(*map.Find(b), (Steps{a}));
}

struct CycleCase {
    const char* name;
    std::function<void(TestStep* a, TestStep* b, TestStep* c)> wire;
    bool found;
    std::vector<int> path;  // indices into A, B, C
};

TEST_F(StepGraphTest, CycleSearchReportsThePathToTheClosingStep) {
    const CycleCase cases[] = {
        {"none", [](TestStep* x, TestStep* y, TestStep*) { Depend(y, {x}); }, false, {}},
        {"self", [](TestStep* x, TestStep*, TestStep*) { Depend(x, {x}); }, true, {0}},
        {"pair",
         [](TestStep* x, TestStep* y, TestStep*) {
             // The search goes from A to B and finds A again; the path is A, B, without naming A
             // twice.
             Depend(x, {y});
             Depend(y, {x});
         },
         true,
         {0, 1}},
        {"three",
         [](TestStep* x, TestStep* y, TestStep* z) {
             // A is not part of the loop between B and C, but the search starts from it, so the
             // path is A, B, C. It ends at C, whose dependency on B closes the loop.
             Depend(x, {y});
             Depend(y, {z});
             Depend(z, {y});
         },
         true,
         {0, 1, 2}},
        {"diamond",
         [](TestStep* x, TestStep* y, TestStep* z) {
             // A is reached twice, straight from C and through B, but never from itself, so
             // meeting a step again is not enough to call it a cycle.
             Depend(z, {x, y});
             Depend(y, {x});
         },
         false,
         {}},
    };
    for (const auto& cycleCase : cases) {
        // The cases share the same three steps, so links left over from one case could form cycles
        // in the next.
        for (auto* step : {a, b, c}) step->AssignedDependencies.reset();
        cycleCase.wire(a, b, c);
        Steps path;
        const bool found =
            ExecutionStepQueue::HasCircularDependency(ExecutionStepQueue::CreateDependencyDict(All(), false), path);
        EXPECT_EQ(found, cycleCase.found) << cycleCase.name;
        Steps expected;
        for (int index : cycleCase.path) expected.push_back(All()[index]);
        if (cycleCase.found) {
            EXPECT_EQ(path, expected) << cycleCase.name;
        }
    }
}

TEST_F(StepGraphTest, MissingStepsAreListedOncePerMention) {
    auto* outsider = engine::SceneObject::Create("Outsider", root)->AddComponent<TestStep>();
    Depend(b, {outsider, a});
    Depend(c, {outsider});
    Steps missing;
    EXPECT_TRUE(ExecutionStepQueue::HasMissingSteps(All(), missing));
    // B and C each name the outsider, so it appears twice; A is listed and does not appear.
    EXPECT_EQ(missing, (Steps{outsider, outsider}));
    c->AssignedDependencies.reset();
    b->AssignedDependencies.reset();
    // The vector still holds the two earlier entries here, so this also checks that the call
    // clears its output.
    EXPECT_FALSE(ExecutionStepQueue::HasMissingSteps(All(), missing));
    EXPECT_TRUE(missing.empty());
}

TEST_F(StepGraphTest, MissingTypesAreListedOnce) {
    const StepType other = TypeOf("Halvorn.Tests.OtherTestStep");
    const StepType own = TypeOf("Halvorn.Tests.TestStep");
    for (auto* step : {a, b}) {
        step->hasTypeDependencies = true;
        // No listed step is an OtherTestStep, while A, B and C all satisfy the second type. Two
        // steps ask for the missing type, but it is reported once.
        step->typeDependencies = {other, own};
    }
    std::vector<StepType> missing;
    EXPECT_TRUE(ExecutionStepQueue::HasMissingStepTypes(All(), missing));
    EXPECT_EQ(missing, (std::vector<StepType>{other}));
}

// ---- the start's checks, with their exact messages ---------------------------

struct StartCase {
    const char* name;
    std::function<void(StepGraphTest&, StartExecutionArgs&)> setUp;
    const char* logged;  // an error line, or null
    const char* thrown;  // an exception message, or null
};

using StartValidationTest = StepGraphTest;

// Each case expects either a logged error and a normal return, or an exception with an exact
// message. Either way the queue must look as if it had never been started: Ready, no latest
// arguments, no runs and no events.
TEST_F(StartValidationTest, BadConfigurationsChangeNothing) {
    const StartCase cases[] = {
        {"self cycle through the step's own type",
         [](StepGraphTest& t, StartExecutionArgs&) {
             auto& s = t;
             s.a->hasTypeDependencies = true;
             s.a->typeDependencies = {TypeOf("Halvorn.Tests.TestStep")};
             // With A alone in the list, its type dependency can match only A itself.
             s.queue->ExecutionSteps = {engine::Ref<ExecutionStep>(s.a)};
         },
         nullptr, "Circular dependency between steps: A (Halvorn.Tests.TestStep)."},
        {"two-step cycle names the first listed first",
         [](StepGraphTest& t, StartExecutionArgs&) {
             auto& s = t;
             // The wiring starts with C, but B stands first in the list, and so the message begins
             // with B.
             Depend(s.c, {s.b});
             Depend(s.b, {s.c});
         },
         nullptr, "Circular dependency between steps: B (Halvorn.Tests.TestStep), C (Halvorn.Tests.TestStep)."},
        {"unlisted dependency after a step without a list",
         [](StepGraphTest& t, StartExecutionArgs&) {
             auto& s = t;
             auto* outsider = engine::SceneObject::Create("Outsider", s.root)->AddComponent<TestStep>();
             // A and B have no assigned list at all; the check has to go past them to reach C.
             Depend(s.c, {outsider});
         },
         nullptr, "Dependency step(s) Outsider (Halvorn.Tests.TestStep) aren't listed in execution queue steps list."},
        {"missing type",
         [](StepGraphTest& t, StartExecutionArgs&) {
             auto& s = t;
             s.b->hasTypeDependencies = true;
             s.b->typeDependencies = {TypeOf("Halvorn.Tests.OtherTestStep")};
         },
         nullptr, "Queue steps doesn't included type dependencies: Halvorn.Tests.OtherTestStep"},
        {"only empty entries",
         [](StepGraphTest& t, StartExecutionArgs&) {
             auto& s = t;
             // This case logs two errors, and the table has room for one, so the first is
             // announced here. The 2 counts the empty reference and the one to the destroyed A.
             halvorn_test::ExpectError("Removed 2 null step(s) from ExecutionSteps.");
             engine::Destroy(s.a);
             s.queue->ExecutionSteps = {engine::Ref<ExecutionStep>(), engine::Ref<ExecutionStep>(s.a)};
         },
         "No execution steps to run.", nullptr},
        {"no steps", [](StepGraphTest& t, StartExecutionArgs&) { t.queue->ExecutionSteps.clear(); },
         "No execution steps to run.", nullptr},
        {"main-thread limit",
         [](StepGraphTest&, StartExecutionArgs& args) { args.MaxConcurrentMainThreadExecutions = 0; },
         "MaxConcurrentMainThreadExecutions must be > 0", nullptr},
        {"pool limit",
         [](StepGraphTest&, StartExecutionArgs& args) { args.MaxConcurrentBackgroundThreadExecutions = -1; },
         "MaxConcurrentBackgroundThreadExecutions must be > 0", nullptr},
        {"negative budget",
         [](StepGraphTest&, StartExecutionArgs& args) { args.MainThreadExecutionSecondsBeforeReleasing = -0.5f; },
         "MainThreadExecutionSecondsBeforeReleasing must be >= 0", nullptr},
    };
    for (const auto& startCase : cases) {
        SCOPED_TRACE(startCase.name);
        Rebuild();
        StartExecutionArgs args("startup");
        startCase.setUp(*this, args);
        if (startCase.logged) halvorn_test::ExpectError(startCase.logged);
        if (startCase.thrown) {
            try {
                Start(args);
                ADD_FAILURE() << "no exception";
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), startCase.thrown);
            }
        } else {
            Start(args);
        }
        EXPECT_EQ(queue->CurrentState(), ExecutionStepQueue::State::Ready);
        EXPECT_EQ(queue->LatestStartExecutionArgs(), nullptr);
        EXPECT_TRUE(Runs().empty());
        EXPECT_TRUE(Events().empty());
    }
}

TEST_F(StartValidationTest, EmptyEntriesAreDroppedAndTheRestRun) {
    queue->ExecutionSteps.insert(queue->ExecutionSteps.begin() + 1, engine::Ref<ExecutionStep>());
    halvorn_test::ExpectError("Removed 1 null step(s) from ExecutionSteps.");
    Start();
    EXPECT_EQ(Runs(), (std::vector<std::string>{"A.startup", "B.startup", "C.startup"}));
    EXPECT_EQ(queue->CurrentState(), ExecutionStepQueue::State::Finished);
}

// A negative budget is refused only while the release between steps is on, as the table's negative
// budget case has it by default. With the release off the value plays no part, and all three steps
// run in the start.
TEST_F(StartValidationTest, NegativeBudgetIsAcceptedWithoutRelease) {
    StartExecutionArgs args("startup");
    args.ShouldReleaseMainThreadBetweenSteps = false;
    args.MainThreadExecutionSecondsBeforeReleasing = -1.0f;
    Start(args);
    EXPECT_EQ(Runs().size(), 3u);
    EXPECT_EQ(queue->CurrentState(), ExecutionStepQueue::State::Finished);
}

// Uses no fixture, since the queue and its step must live in a template and not in a scene object.
// The start logs the error and returns without running the step or leaving Ready.
TEST(StepQueueTemplate, AQueueInATemplateDoesNotStart) {
    auto templateRoot = engine::SceneObject::CreateTemplateRoot("QueuePrefab");
    auto* queue = templateRoot->AddComponent<ExecutionStepQueue>();
    auto* step = templateRoot->AddComponent<TestStep>();
    queue->ExecutionSteps = {engine::Ref<ExecutionStep>(step)};
    halvorn_test::ExpectError("Execution queue is currently a prefab.");
    queue->StartExecution<StartupStepRunner>(StartExecutionArgs("startup"));
    EXPECT_EQ(step->runs, 0);
    EXPECT_EQ(queue->CurrentState(), ExecutionStepQueue::State::Ready);
}

}  // namespace
}  // namespace steps_test
