// What goes on the wire and what the queue file holds.
#include "engine/json/Json.h"
#include "frame/AppInterface.h"
#include "frame/config/GameConfig.h"
#include "tests/telemetry/TidewheelFixture.h"

namespace {

using namespace tidewheel_test;

TEST_F(TidewheelFixture, TheFormCarriesGameOsAndPlayerThenTheParametersInOrder) {
    auto* app = Halvorn::Util::Singleton<AppInterface>::CreateInstance();
    GameConfig config;
    // The app holds the address of this local, so the FromJson calls below change what the running
    // client sees. The singleton is destroyed at the end of the test, before config goes out of
    // scope.
    app->Config = &config;
    MakeClient();

    // The text mixes multi-byte characters with those that have a meaning in a form body (&, =, +
    // and %). It must come back unchanged after encoding by the client and decoding by the
    // service.
    const std::string nonAscii = "{\"text\":\"Grüße — 日本語 ✓ & = + %\"}";
    for (const bool production : {false, true}) {
        engine::FromJson(engine::Json{{"IsProduction", production}}, config);
        RequestParameters parameters;
        parameters.insert({"new_user_data", nonAscii});
        parameters.insert({"player_identifiers_data", "{\"asid\":\"unknown\"}"});
        client->SendTidewheelRequestWithParameters(parameters);
        // Waiting for Idle finishes the first request before the loop changes IsProduction, so
        // each of the two goes out under its own setting. One client serves both, hence the flag
        // cannot be read just once at its start.
        ASSERT_TRUE(RunUntil([&] { return client->CurrentSenderState() == State::Idle; }));
    }
    const auto received = service.Received();
    ASSERT_EQ(received.size(), 2u);
    const std::string id = engine::Device::UniqueIdentifier();
    // The comparison covers the order too: game, os_name and player_id are put in front by the
    // sender, and the request's own parameters follow in the order they were inserted.
    const LocalEventService::Pairs development = {{"game", "halvorn_puzzle_test"},
                                                  {"os_name", "other"},
                                                  {"player_id", id},
                                                  {"new_user_data", nonAscii},
                                                  {"player_identifiers_data", "{\"asid\":\"unknown\"}"}};
    EXPECT_EQ(received[0].form, development);
    EXPECT_EQ(received[1].form[0], (std::pair<std::string, std::string>{"game", "halvorn_puzzle"}));
    for (const auto& request : received) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/events");
        // Only what any HTTP client sends; nothing of the game's own.
        for (const auto& [name, value] : request.headers) {
            static const std::set<std::string> allowed = {
                "host", "accept", "user-agent", "content-type", "content-length", "connection", "accept-encoding"};
            // Header names are case-insensitive in HTTP, so they are lowered before the lookup and
            // the test does not depend on how the HTTP library spells them.
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            EXPECT_TRUE(allowed.count(lower)) << name << ": " << value;
        }
        EXPECT_EQ(*request.Header("Content-Type"), "application/x-www-form-urlencoded");
    }
    Halvorn::Util::Singleton<AppInterface>::DestroyInstance();
}

TEST_F(TidewheelFixture, TheFileHoldsEachParameterAsEscapedTextAndIsWrittenOnTheNextFixedStep) {
    Player::instance->hasAcceptedToS = false;
    MakeClient();
    RequestParameters parameters;
    // This text is already JSON and has an escaped quote inside it. Putting it into the file as a
    // string escapes it once more, so the backslash and quote between a and b become three
    // backslashes and a quote.
    parameters.insert({"new_user_data", "{\"bundle_id\":\"a\\\"b\"}"});
    parameters.insert({"player_identifiers_data", "{\"asid\":\"unknown\"}"});
    client->SendTidewheelRequestWithParameters(parameters);
    client->SendTidewheelRequestWithParameter("session_data", "{\n    \"session_id\": 1\n}");
    // Both calls have changed the queue by now, yet no file exists or it is empty. The single
    // frame below then writes the two requests together.
    EXPECT_TRUE(QueueFileText().empty());  // nothing written before the fixed step
    Frames(1);
    EXPECT_EQ(QueueFileText(), R"({
    "unacknowledgedRequestParameters": [
        {
            "new_user_data": "{\"bundle_id\":\"a\\\"b\"}",
            "player_identifiers_data": "{\"asid\":\"unknown\"}"
        },
        {
            "session_data": "{\n    \"session_id\": 1\n}"
        }
    ]
})");

    // Taking a request off the queue also marks the file for rewriting, so a request that is done
    // does not come back after a restart.
    client->Queue()->DequeueRequestParameters();
    Frames(1);
    EXPECT_EQ(QueueFileText(), R"({
    "unacknowledgedRequestParameters": [
        {
            "session_data": "{\n    \"session_id\": 1\n}"
        }
    ]
})");
    // This removes the last request. On an empty queue a further dequeue gives an empty optional
    // and a peek gives null, and the file is still written, with an empty array.
    client->Queue()->DequeueRequestParameters();
    EXPECT_FALSE(client->Queue()->DequeueRequestParameters().has_value());
    EXPECT_EQ(client->Queue()->PeekRequestParameters(), nullptr);
    Frames(1);
    EXPECT_EQ(QueueFileText(), "{\n    \"unacknowledgedRequestParameters\": []\n}");
}

TEST_F(TidewheelFixture, TheKeptTextIsAlwaysTheRecordsOwnJson) {
    Player::instance->hasAcceptedToS = false;
    MakeClient();
    // The queue's text is compared with a fresh dump of the same record, so this check needs no
    // expected text and can be repeated after each kind of change.
    const auto check = [&](const char* when) {
        EXPECT_EQ(client->Queue()->DumpIndentedText(), engine::DumpIndented(engine::ToJson(*client->Queue()))) << when;
    };
    check("empty");
    client->SendTidewheelRequestWithParameter("events", "[{\"a\":\"line\nbreak \\\" quote\"}]");
    client->SendTidewheelRequestWithParameter("session_data", "{}");
    check("after enqueues");
    // The frame writes the file, which gives the second client something to load. The frame after
    // Destroy lets the first client go before its successor is made.
    Frames(1);
    engine::Destroy(&client->GetObject());
    Frames(1);
    MakeClient();
    check("after a load");
    // From here on the changes are made to requests that came from the file and were not enqueued
    // by this client, so their text has to be right as well.
    client->Queue()->DequeueRequestParameters();
    check("after a dequeue of a loaded queue");
    client->SendTidewheelRequestWithParameter("n", "x");
    check("after an enqueue on a loaded queue");
}

// The file text escapes each request's texts itself; it must stay the bytes
// the record's own indented JSON holds, whatever the texts carry.
TEST_F(TidewheelFixture, AwkwardTextsKeepTheFileTheRecordsOwnJson) {
    using namespace std::string_literals;
    Player::instance->hasAcceptedToS = false;
    MakeClient();
    const struct {
        const char* name;
        // A std::string is needed because the controls row holds a zero byte. With the s suffix on
        // the literal the length is kept; as a C string it would end after "nul ".
        std::string text;
    } texts[] = {
        {"plain", "{\"a\": 1}"},
        {"escapes", "quote \" backslash \\ slash / \b\f\n\r\t"},
        {"controls", "nul \0 one \x01 unit \x1f delete \x7f"s},
        {"unicode", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2 \xef\xbf\xbf"},
        {"broken UTF-8", "lone \x80 cut \xe2\x82 overlong \xc0\xaf surrogate \xed\xa0\x80 past \xf4\x90\x80\x80"},
        {"empty", ""},
        {"na\"me\n", "a name that needs escapes"},
    };
    // Names are escaped as well as texts, which is what the last row is for: its name contains a
    // quote and a line break.
    for (const auto& [name, text] : texts) client->SendTidewheelRequestWithParameter(name, text);
    client->SendTidewheelRequestWithParameters(RequestParameters{});  // an empty request too
    // No expected bytes are spelled out. Whatever the JSON dump does with broken UTF-8, the
    // queue's own text must do the same.
    EXPECT_EQ(client->Queue()->DumpIndentedText(), engine::DumpIndented(engine::ToJson(*client->Queue())));
}

TEST_F(TidewheelFixture, ARestartWithABacklogSendsNothingUntilANewRequestThenTheOldOnesFirst) {
    Player::instance->hasAcceptedToS = false;
    MakeClient();
    client->SendTidewheelRequestWithParameter("session_data", "old 1");
    client->SendTidewheelRequestWithParameter("session_data", "old 2");
    // The requests reach the disk in this frame. Without it the second client would find no
    // backlog.
    Frames(1);
    engine::Destroy(&client->GetObject());
    // The object is being destroyed, so the pointer is cleared until MakeClient sets it again.
    client = nullptr;
    Frames(1);

    Player::instance->hasAcceptedToS = true;
    MakeClient();
    EXPECT_EQ(Queued(), 2u);
    // Two virtual seconds pass with a loaded backlog and accepted terms, and still no connection
    // is made: loading does not start the sender. The next request does.
    Frames(60);
    EXPECT_EQ(service.ConnectionCount(), 0u);
    client->SendTidewheelRequestWithParameter("session_data", "new");
    ASSERT_TRUE(RunUntilReceived(3));
    const auto received = service.Received();
    EXPECT_EQ(*received[0].Field("session_data"), "old 1");
    EXPECT_EQ(*received[1].Field("session_data"), "old 2");
    EXPECT_EQ(*received[2].Field("session_data"), "new");
}

TEST_F(TidewheelFixture, ACorruptFileIsLoggedKeptAsideAndTheQueueStartsEmpty) {
    std::filesystem::create_directories(QueueFile().parent_path());
    // The text breaks off after the key, as a half-written file would, so parsing it must fail.
    const std::string corrupt = "{\"unacknowledgedRequestParameters\": [{\"session_data\": ";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the client reads the file.
    std::ofstream(QueueFile()) << corrupt;
    // The expected line stops at the colon, which leaves the reason given by the parser open.
    halvorn_test::ExpectError("Failed to load Persistence from " + QueueFile().string() + ": ");
    MakeClient();
    EXPECT_EQ(Queued(), 0u);
    std::ifstream kept(QueueFile().string() + ".unreadable");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), corrupt);
    // The bad file is moved and not copied. If it stayed in place, the next start would meet it
    // again.
    EXPECT_FALSE(std::filesystem::exists(QueueFile()));
}

TEST_F(TidewheelFixture, PauseAndQuitQueueTheGatheredEventsAndWriteTheFileAtOnce) {
    Player::instance->hasAcceptedToS = false;
    MakeClient();
    client->RecordCustomEvent("funnelsteps", CustomEventData().Set("event", "a"));
    // The file is read right after this call with no frame run, so the pause handler itself must
    // close the batch, queue it and write.
    engine::Application::Get().NotifyPause(true);
    EXPECT_FALSE(client->isBatchingCustomEvents);
    EXPECT_NE(QueueFileText().find("funnelsteps"), std::string::npos) << QueueFileText();
    engine::Application::Get().NotifyPause(false);

    client->RecordCustomEvent("funnelsteps", CustomEventData().Set("event", "b"));
    engine::Application::Get().Quit();
    Frames(1);
    const auto json = engine::ParseJson(QueueFileText());
    ASSERT_TRUE(json.has_value());
    // One request comes from the pause and one from the quit, since the second event was recorded
    // after the first batch had closed.
    EXPECT_EQ((*json)["unacknowledgedRequestParameters"].size(), 2u);
}

// Lets the service answer from inside the quit, after the quit frame's last
// chance to see the answer the usual way.
class AnswerAtQuit : public engine::Component {
public:
    // May stay empty, in which case the quit passes without an answer.
    std::function<void()> answer;
    void OnApplicationQuit() override {
        if (answer) answer();
    }
};

struct QuitCase {
    const char* name;
    int status;
    bool answeredDuringQuit;
    // Requests still in the file after the quit: 0 once an answer has come, whatever its status,
    // and 1 when none came in time.
    std::size_t queuedAfter;
    const char* errorLine;  // null: none
};

class TidewheelQuitTest : public TidewheelFixture, public testing::WithParamInterface<QuitCase> {
protected:
    void TearDown() override {
        // The wait is static and would carry over into later tests, so the value saved below is
        // put back.
        TidewheelAnalytics::SetQuitAnswerWaitSeconds(kDefaultWait);
        TidewheelFixture::TearDown();
    }
    // Read when the fixture is constructed, which is before the test body changes the wait.
    const double kDefaultWait = TidewheelAnalytics::QuitAnswerWaitSeconds();
};

TEST_P(TidewheelQuitTest, AQuitWaitsForTheAnswerOnItsWayAndWritesWhatItSays) {
    const QuitCase& tested = GetParam();
    // Generous where the answer is sure to come, so a loaded machine cannot
    // make it late; short where it is sure not to.
    TidewheelAnalytics::SetQuitAnswerWaitSeconds(tested.answeredDuringQuit ? 60 : 0.05);
    // Ahead of the client in scene order, so its quit runs first.
    auto* releaser = engine::SceneObject::Create("Releaser")->AddComponent<AnswerAtQuit>();
    if (tested.answeredDuringQuit) releaser->answer = [this] { service.Release(); };
    if (tested.errorLine) halvorn_test::ExpectError(tested.errorLine);
    MakeClient();
    // The last value makes the service hold this answer until Release is called.
    service.QueueAnswer({tested.status, 0, true});
    client->SendTidewheelRequestWithParameter("session_data", "{\"session_id\":3}");
    // The quit must meet a request that has reached the service and has no answer yet, so the test
    // waits for the connection first.
    ASSERT_TRUE(RunUntil([&] { return service.ConnectionCount() == 1; }));
    ASSERT_EQ(client->CurrentSenderState(), State::Sending);

    engine::Application::Get().Quit();
    Frames(1);
    const auto json = engine::ParseJson(QueueFileText());
    ASSERT_TRUE(json.has_value()) << QueueFileText();
    EXPECT_EQ((*json)["unacknowledgedRequestParameters"].size(), tested.queuedAfter) << QueueFileText();
    // In the NoAnswerInTime case the answer is still being held, so it is let go before the
    // fixture is torn down.
    service.Release();
}

INSTANTIATE_TEST_SUITE_P(Answers, TidewheelQuitTest,
                         testing::Values(QuitCase{"Success", 200, true, 0, nullptr},
                                         QuitCase{"ErrorStatus", 500, true, 0,
                                                  "QV Tidewheel request failure (500) due to HTTP"},
                                         QuitCase{"NoAnswerInTime", 200, false, 1, nullptr}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(TidewheelFixture, AWaitThatSpansAPauseEndsOnTheFirstFrameAfterTheResume) {
    MakeClient(/*send=*/false);
    // With sending off, this request is dropped at once and the client enters the wait that
    // follows a drop. The next one stays queued behind that wait.
    client->SendTidewheelRequestWithParameter("n", "1");
    client->SendTidewheelRequestWithParameter("n", "2");
    ASSERT_EQ(client->CurrentSenderState(), State::Dropping);
    engine::Application::Get().NotifyPause(true);
    Frames(30);  // a second in the background
    EXPECT_EQ(client->CurrentSenderState(), State::Dropping);
    EXPECT_EQ(Queued(), 1u);
    engine::Application::Get().NotifyPause(false);
    // The wait is far shorter than the second spent paused, so it is over by now. One frame is
    // enough to end it and drop the second request.
    Frames(1);
    EXPECT_EQ(Queued(), 0u);
}

}  // namespace
