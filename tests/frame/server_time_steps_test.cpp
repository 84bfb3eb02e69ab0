// The sample server-time steps against a local server: the body logged on
// success, and every failure (no server, an error status, a server slower
// than the request timeout) logged as an error with the step still completing.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/SceneObject.h"
#include "engine/net/Http.h"
#include "frame/steps/ExecutionStepQueue.h"
#include "frame/steps/ServerTimeAwaitStep.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LocalEventService.h"
#include "halvorn_test/LogCapture.h"

namespace {

using halvorn_test::LocalEventService;

// One server behaviour and its expected outcome. The script prepares the server before the request
// is sent. A non-null fragment means an error must be logged, and it is handed to ExpectError.
struct Case {
    const char* name;
    std::function<void(LocalEventService&)> script;
    const char* errorFragment;  // null: the request succeeds
};

// Runs the same table for both step types, which need the same address field and completion query.
// successPrefix is the text the step logs in front of the body.
template <class Step>
void RunCases(const char* successPrefix) {
    const Case cases[] = {
        {"answered", [](LocalEventService&) {}, nullptr},
        {"error status",
         [](LocalEventService& s) {
             s.QueueAnswer({500, 0, false});
         },
         "500"},
        {"no server", [](LocalEventService& s) { s.SetRefusing(true); }, ""},
        {"slow server",
         [](LocalEventService& s) {
             // The answer is held back for 3.0 seconds against a request timeout of 0.5 for this
             // case, so the timeout ends the request first.
             s.QueueAnswer({200, 3.0, false});
         },
         ""},
    };
    // The timeout is a shared setting of the HTTP layer, so the old value is kept and put back
    // after the loop for the tests that follow.
    const double timeout = engine::Http::TimeoutSeconds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Short only where the server is sure to be slower: an answer that
        // comes at once can still take a while on a loaded machine.
        engine::Http::SetTimeoutSeconds(std::string(c.name) == "slow server" ? 0.5 : 30);
        // A new server for each case, so that queued answers and received requests do not carry
        // over.
        LocalEventService service;
        c.script(service);
        engine::SceneObject* object = engine::SceneObject::Create(c.name);
        auto* queue = object->AddComponent<Halvorn::Util::ExecutionStepQueue>();
        auto* step = object->AddComponent<Step>();
        step->TimeServerAddress = "http://127.0.0.1:" + std::to_string(service.Port());
        auto& log = halvorn_test::LogCapture::Current();
        log.Clear();
        if (c.errorFragment) halvorn_test::ExpectError(c.errorFragment);

        step->StartupExecution(*queue, nullptr);
        // Starting the step only sends the request. The result can arrive in a later frame at the
        // earliest, even when the server answers at once.
        EXPECT_FALSE(step->StartupIsAsyncExecutionCompleted());
        // The request needs real time as well as frames, hence the sleep. A thousand rounds of 10
        // ms give at least ten seconds, well beyond the slow answer, and a step that never
        // completes fails the check below instead of hanging the test.
        for (int frame = 0; frame < 1000 && !step->StartupIsAsyncExecutionCompleted(); ++frame) {
            halvorn_test::RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(step->StartupIsAsyncExecutionCompleted());
        // The equality checks both directions: the line with the body {} must be there on success
        // and must be absent on failure.
        EXPECT_EQ(log.Contains(engine::LogLevel::Info, std::string(successPrefix) + "{}"), c.errorFragment == nullptr);
        if (c.errorFragment) {
            EXPECT_FALSE(log.Messages(engine::LogLevel::Error).empty());
        } else {
            EXPECT_EQ(service.Received().at(0).path, "/time");
        }
        // The step type is told from its prefix: "Server Time w/ Await: " contains "Await", the
        // coroutine prefix does not. Rewording a prefix would change whether the status check
        // below runs.
        const bool awaitStep = std::string(successPrefix).find("Await") != std::string::npos;
        if (awaitStep && c.errorFragment && *c.errorFragment) {
            EXPECT_TRUE(
                log.Contains(engine::LogLevel::Error, std::string("Time request status code: ") + c.errorFragment));
        }
        engine::Destroy(object);
        service.SetRefusing(false);
    }
    engine::Http::SetTimeoutSeconds(timeout);
}

TEST(ServerTimeStepsTest, TheAwaitStepLogsTheBodyOrTheFailureAndCompletes) {
    RunCases<ServerTimeAwaitStep>("Server Time w/ Await: ");
}

TEST(ServerTimeStepsTest, TheCoroutineStepLogsTheBodyOrTheFailureAndCompletes) {
    RunCases<ServerTimeCoroutineStep>("Server Time w/ Coroutine: ");
}

TEST(ServerTimeStepsTest, AResumeClearsTheCompletionAndAsksAgain) {
    LocalEventService service;
    engine::SceneObject* object = engine::SceneObject::Create("Resume");
    auto* queue = object->AddComponent<Halvorn::Util::ExecutionStepQueue>();
    auto* step = object->AddComponent<ServerTimeAwaitStep>();
    step->TimeServerAddress = "http://127.0.0.1:" + std::to_string(service.Port());
    // The same step goes through a start and then a resume, so the second round begins with a
    // completion left over from the first.
    for (int run = 0; run < 2; ++run) {
        if (run == 0) {
            step->StartupExecution(*queue, nullptr);
        } else {
            step->ResumeExecution(*queue, nullptr);
        }
        // In the second round this fails if the resume did not clear the old completion. The wait
        // below would then end before the new answer came.
        EXPECT_FALSE(step->ResumeIsAsyncExecutionCompleted());
        for (int frame = 0; frame < 1000 && !step->ResumeIsAsyncExecutionCompleted(); ++frame) {
            halvorn_test::RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(step->ResumeIsAsyncExecutionCompleted());
    }
    // One request per run shows that the resume asked the server again and did not reuse the first
    // answer.
    EXPECT_EQ(service.ReceivedCount(), 2u);
}

}  // namespace
