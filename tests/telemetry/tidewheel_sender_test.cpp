// The sender's paths against the local event service: offline, terms not
// accepted, the send switch off, network faults, error statuses, no address
// and the queue's cap.
#include "tests/telemetry/TidewheelFixture.h"

namespace {

using namespace tidewheel_test;
using engine::LogLevel;
using halvorn_test::LogCapture;

// The status is 0 because a network failure brings no HTTP answer to take one from.
constexpr const char* kNetworkFailure = "QV Tidewheel request failure (0) due to network";

TEST_F(TidewheelFixture, OfflinePollsQuietlyAndDropsNothing) {
    engine::Reachability::ForceUnreachable(true);
    MakeClient();
    client->SendTidewheelRequestWithParameter("session_data", "{\"session_id\":1}");
    Frames(60);  // two virtual seconds: five polls
    EXPECT_EQ(client->CurrentSenderState(), State::WaitingForNetwork);
    EXPECT_EQ(Queued(), 1u);
    EXPECT_EQ(service.ConnectionCount(), 0u);
    EXPECT_TRUE(LogCapture::Current().Messages(LogLevel::Error).empty());
    EXPECT_TRUE(LogCapture::Current().Messages(LogLevel::Warning).empty());
    // Each poll waits networkErrorWaitTime before it checks again.
    EXPECT_NEAR(SecondsBetween(State::WaitingForNetwork, State::Checking), 0.4, 0.05);

    // No new request is made after this. The sender is still polling and picks up the waiting
    // request by itself, unlike a client that went Idle before the terms were accepted.
    engine::Reachability::ForceUnreachable(false);
    ASSERT_TRUE(RunUntilReceived(1));
    EXPECT_EQ(*service.Received()[0].Field("session_data"), "{\"session_id\":1}");
    // The service counts a request before the client has handled the answer, so the queue is
    // checked only after the sender has come to rest.
    ASSERT_TRUE(RunUntil([&] { return client->CurrentSenderState() == State::Idle; }));
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(TidewheelFixture, BeforeTheTermsNothingLeavesAndAfterThemTheNextRequestBringsTheBacklog) {
    Player::instance->hasAcceptedToS = false;
    MakeClient();
    for (int i = 1; i <= 3; ++i) client->SendTidewheelRequestWithParameter("session_data", std::to_string(i));
    Frames(30);
    EXPECT_EQ(client->CurrentSenderState(), State::Idle);
    EXPECT_FALSE(client->isSendingQueuedRequestParameters);
    EXPECT_EQ(service.ConnectionCount(), 0u);
    EXPECT_EQ(Queued(), 3u);
    // The requests are kept on disk too, so a restart before the terms are accepted does not lose
    // them.
    EXPECT_NE(QueueFileText().find("\"session_data\": \"3\""), std::string::npos) << QueueFileText();

    // Accepting starts nothing by itself.
    Player::instance->hasAcceptedToS = true;
    Frames(30);
    EXPECT_EQ(service.ConnectionCount(), 0u);

    // This call starts the sender, which works from the front of the queue: 1, 2 and 3 go out
    // before 4.
    client->SendTidewheelRequestWithParameter("session_data", "4");
    ASSERT_TRUE(RunUntilReceived(4));
    const auto received = service.Received();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(*received[i].Field("session_data"), std::to_string(i + 1));
    // One request per betweenRequestWaitTime.
    for (std::size_t i = 0; i + 1 < states.size(); ++i) {
        // The loop bound leaves out the last recorded state, which has no following one to measure
        // to. Passing i makes SecondsBetween start from this particular wait and not from the
        // first.
        if (states[i].state != State::WaitingBetweenRequests) continue;
        EXPECT_NEAR(SecondsBetween(State::WaitingBetweenRequests, State::Checking, i), 0.2, 0.05);
    }
    ASSERT_TRUE(RunUntil([&] { return Queued() == 0 && client->CurrentSenderState() == State::Idle; }));
}

TEST_F(TidewheelFixture, WithTheSendSwitchOffTheQueueDrainsWithoutAPost) {
    MakeClient(/*send=*/false);
    for (int i = 0; i < 3; ++i) client->SendTidewheelRequestWithParameter("events", "[]");
    // The first request is dropped inside the call that made it, before a frame has run. The other
    // two wait for their turn, 0.2 seconds apart.
    EXPECT_EQ(Queued(), 2u);  // the first went at once
    ASSERT_TRUE(RunUntil([&] { return client->CurrentSenderState() == State::Idle; }));
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(service.ConnectionCount(), 0u);
    EXPECT_NEAR(SecondsBetween(State::Dropping, State::Checking), 0.2, 0.05);
}

struct FaultCase {
    const char* name;
    // Runs before the request is made and sets up the one thing that goes wrong with it.
    std::function<void(LocalEventService&)> script;
};

class TidewheelFaultTest : public TidewheelFixture, public testing::WithParamInterface<FaultCase> {};

TEST_P(TidewheelFaultTest, ANetworkFaultIsLoggedAndTheSameBodyIsPostedAgainAfterTheWait) {
    // Short, so that the TimeOut case, where the answer is held back, fails quickly.
    engine::Http::SetTimeoutSeconds(0.3);
    MakeClient();
    GetParam().script(service);
    halvorn_test::ExpectError(kNetworkFailure);
    client->SendTidewheelRequestWithParameter("session_data", "{\"session_id\":7}");
    ASSERT_TRUE(RunUntil([&] { return client->CurrentSenderState() == State::WaitingForNetwork; }));
    // A network failure says nothing about whether the service took the request, so it stays in
    // the queue to be posted again.
    EXPECT_EQ(Queued(), 1u);
    // The next try must not meet the short time-out on a loaded machine.
    engine::Http::SetTimeoutSeconds(30);
    // These two calls end whichever fault was set: Refused needs the first and TimeOut the second.
    // The queued faults apply to one request and are used up by now.
    service.SetRefusing(false);
    service.Release();

    ASSERT_TRUE(RunUntil([&] { return Queued() == 0; }));
    const auto received = service.Received();
    ASSERT_FALSE(received.empty());
    // The successful try is the last one received. A refused connection leaves no earlier entry,
    // while other faults may, so the position from the front is not fixed.
    const auto& last = received.back();
    EXPECT_EQ(*last.Field("session_data"), "{\"session_id\":7}");
    // A request that reached the service before its fault carried the same body.
    if (received.size() == 2) {
        EXPECT_EQ(received[0].body, last.body);
    }
    EXPECT_NEAR(SecondsBetween(State::WaitingForNetwork, State::Checking), 0.4, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TidewheelFaultTest,
    testing::Values(FaultCase{"Refused", [](LocalEventService& s) { s.SetRefusing(true); }},
                    FaultCase{"Reset", [](LocalEventService& s) { s.QueueFault(LocalEventService::Fault::Reset); }},
                    FaultCase{"AnswerLost",
                              [](LocalEventService& s) { s.QueueFault(LocalEventService::Fault::AnswerLost); }},
                    FaultCase{"TimeOut",
                              [](LocalEventService& s) {
                                  // The answer is held until Release, so the client runs into its
                                  // 0.3 second time-out while waiting.
                                  s.QueueAnswer({200, 0, true});
                              }}),
    [](const auto& tested) { return std::string(tested.param.name); });

// An error status is still an answer, so the request is removed and not tried again. That differs
// from a network fault, which keeps it.
TEST_F(TidewheelFixture, AnErrorStatusRemovesTheRequestAndTheNextFollowsAfterTheWait) {
    MakeClient();
    service.QueueAnswer({500, 0, false});
    halvorn_test::ExpectError("QV Tidewheel request failure (500) due to HTTP");
    client->SendTidewheelRequestWithParameter("session_data", "first");
    client->SendTidewheelRequestWithParameter("session_data", "second");
    ASSERT_TRUE(RunUntilReceived(2));
    const auto received = service.Received();
    EXPECT_EQ(*received[0].Field("session_data"), "first");
    EXPECT_EQ(*received[1].Field("session_data"), "second");
    // The wait is the 0.2 seconds between requests, not the 0.4 seconds that follow a network
    // failure.
    EXPECT_NEAR(SecondsBetween(State::WaitingBetweenRequests, State::Checking), 0.2, 0.05);
    ASSERT_TRUE(RunUntil([&] { return Queued() == 0 && client->CurrentSenderState() == State::Idle; }));
}

struct AddressCase {
    const char* name;
    const char* address;  // null: not set at all
};

class TidewheelAddressTest : public TidewheelFixture, public testing::WithParamInterface<AddressCase> {};

TEST_P(TidewheelAddressTest, WithoutAUsableAddressRequestsAreKeptAndOneWarningNamesTheSetting) {
    if (GetParam().address) {
        // The last argument makes setenv replace a value that is already there. This happens
        // before MakeClient, so the client starts with the tested address.
        setenv("HALVORN_EVENT_SERVICE_URL", GetParam().address, 1);
    } else {
        unsetenv("HALVORN_EVENT_SERVICE_URL");
    }
    MakeClient();
    for (int i = 0; i < 3; ++i) client->SendTidewheelRequestWithParameter("events", "[]");
    Frames(60);
    EXPECT_EQ(Queued(), 3u);
    // The client treats a missing address like a missing network: it keeps the requests and checks
    // again every 0.4 seconds.
    EXPECT_EQ(client->CurrentSenderState(), State::WaitingForNetwork);
    const auto warnings = LogCapture::Current().Messages(LogLevel::Warning);
    // Three requests and about five checks have gone by, so the warning must be given once and not
    // per request or per check.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("HALVORN_EVENT_SERVICE_URL"), std::string::npos) << warnings[0];
    EXPECT_TRUE(LogCapture::Current().Messages(LogLevel::Error).empty());
}

// The second address is well formed and still refused, so a plain http address on another host
// counts as unusable.
INSTANTIATE_TEST_SUITE_P(Addresses, TidewheelAddressTest,
                         testing::Values(AddressCase{"Unset", nullptr},
                                         AddressCase{"PlainHttpElsewhere", "http://events.example.com/events"},
                                         AddressCase{"NotAnAddress", "events"}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(TidewheelFixture, AtTheCapTheOldestRequestGoesWithOneWarning) {
    // With the terms not accepted no request leaves, so the cap is the one thing that can shorten
    // the queue.
    Player::instance->hasAcceptedToS = false;
    MakeClient();
    const std::size_t cap = TidewheelAnalytics::Persistence::MaxRequests;
    for (std::size_t i = 0; i < cap + 5; ++i) client->SendTidewheelRequestWithParameter("n", std::to_string(i));
    EXPECT_EQ(Queued(), cap);
    // The cap is 1000 and 1005 requests are made, numbered 0 to 1004. Each one past the cap pushes
    // out the oldest, so 0 to 4 are gone, 5 is in front and 1004 is last.
    EXPECT_EQ(client->Queue()->PeekRequestParameters()->at("n"), "5");
    EXPECT_EQ(client->Queue()->Requests().back().at("n"), std::to_string(cap + 4));
    // Five requests were dropped, but the warning comes once.
    EXPECT_EQ(LogCapture::Current().Count(LogLevel::Warning,
                                          "The event queue holds 1000 requests, its most; the oldest are dropped "
                                          "from now on."),
              1);
}

TEST_F(TidewheelFixture, OneRequestIsInFlightAtATime) {
    MakeClient();
    // The answer is held back, which keeps the first request in flight for as long as the test
    // needs.
    service.QueueAnswer({200, 0, true});
    client->SendTidewheelRequestWithParameter("n", "1");
    client->SendTidewheelRequestWithParameter("n", "2");
    ASSERT_TRUE(RunUntil([&] { return service.ConnectionCount() == 1; }));
    // About one virtual second passes, several times the wait between requests. The second request
    // must stay back because the first is unanswered, not because too little time has gone by.
    Frames(30);
    EXPECT_EQ(service.ConnectionCount(), 1u);
    EXPECT_EQ(client->CurrentSenderState(), State::Sending);
    service.Release();
    ASSERT_TRUE(RunUntilReceived(2));
}

}  // namespace
