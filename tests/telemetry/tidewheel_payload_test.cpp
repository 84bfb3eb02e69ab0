// The request parameters the client builds: install, session, the custom
// event batch, the advertising identifier's timing and the client version.
#include "engine/json/Json.h"
#include "tests/telemetry/TidewheelFixture.h"

namespace {

using namespace tidewheel_test;

// Keys come out in the object's own iteration order, so comparing the result with a vector checks
// the order of the keys as well as their presence.
std::vector<std::string> KeysOf(const engine::Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// A text that does not parse fails the test without stopping it, since the ASSERT macros cannot be
// used in a function that returns a value. The caller then goes on with a default Json.
engine::Json ParameterJson(const RequestParameters& request, const std::string& name) {
    const auto json = engine::ParseJson(request.at(name));
    EXPECT_TRUE(json.has_value()) << request.at(name);
    return json.value_or(engine::Json());
}

class TidewheelPayloadTest : public TidewheelFixture {
protected:
    void SetUp() override {
        TidewheelFixture::SetUp();
        Player::instance->hasAcceptedToS = false;  // keep everything in the queue
        MakeClient();
    }
    // A reference to the queue's own list, oldest request first. Later records show up in it, and
    // adding to the list can invalidate references taken to its elements.
    const std::vector<RequestParameters>& Requests() const { return client->Queue()->Requests(); }
};

TEST_F(TidewheelPayloadTest, InstallAndSessionKeysComeInTheirOrder) {
    client->RecordInstall();
    client->RecordSession(1);
    client->RecordSession(2, engine::OrderedMap<std::string, std::int32_t>{{"cash", 5}, {"lives", 3}});
    // The indexes below rely on one request per record: the install puts both its parameters into
    // a single request, and the two sessions add one each.
    ASSERT_EQ(Requests().size(), 3u);

    const RequestParameters& install = Requests()[0];
    std::vector<std::string> names;
    for (const auto& [name, text] : install) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"new_user_data", "player_identifiers_data"}));
    const engine::Json newUser = ParameterJson(install, "new_user_data");
    EXPECT_EQ(KeysOf(newUser),
              (std::vector<std::string>{"bundle_id", "dev_name", "dev_ver", "game_lang", "install_dt", "os_version"}));
    EXPECT_EQ(newUser["dev_name"], engine::Device::Model());
    EXPECT_EQ(newUser["dev_ver"], engine::Device::Model());
    EXPECT_EQ(newUser["bundle_id"], engine::Device::ApplicationIdentifier());
    EXPECT_EQ(newUser["os_version"], engine::Device::OperatingSystem());
    // The client read the clock a little earlier than this line does, so a few seconds of
    // difference are allowed.
    EXPECT_NEAR(newUser["install_dt"].get<double>(), static_cast<double>(TidewheelAnalytics::UnixTimestampNow()), 5);
    const engine::Json identifiers = ParameterJson(install, "player_identifiers_data");
    // This test sets no advertising identifier, so asid falls back to the text "unknown".
    EXPECT_EQ(identifiers, (engine::Json{{"asid", "unknown"}, {"hw_udid", engine::Device::UniqueIdentifier()}}));

    const engine::Json session = ParameterJson(Requests()[1], "session_data");
    EXPECT_EQ(KeysOf(session), (std::vector<std::string>{"session_id", "start", "client_ver", "dc_version", "bundle_id",
                                                         "hw_ver", "game_language"}));
    EXPECT_EQ(session["session_id"], 1);
    EXPECT_EQ(session["client_ver"], 100000);  // 1.0.0, no package version code
    EXPECT_EQ(session["dc_version"], 0);
    const engine::Json withCurrency = ParameterJson(Requests()[2], "session_data");
    // The key list of the first session has no currency: the key is left out when no amounts are
    // passed and comes last when they are.
    EXPECT_EQ(KeysOf(withCurrency).back(), "currency");
    EXPECT_EQ(withCurrency["currency"].dump(), "{\"cash\":5,\"lives\":3}");
}

// The setting is read when a request is recorded, so changing it between two calls on the same
// client gives the first text line breaks and the second none.
TEST_F(TidewheelPayloadTest, JsonFormattingLaysOutEveryText) {
    client->jsonFormatting = JsonFormatting::Indented;
    client->RecordSession(3);
    // This reference is last used before the next RecordSession, which may move the queued
    // requests in memory.
    const std::string& text = Requests()[0].at("session_data");
    // The start value depends on the clock, so the test compares just the beginning of the text.
    // With position 0, rfind matches at the front or not at all.
    EXPECT_EQ(text.rfind("{\n    \"session_id\": 3,\n    \"start\": ", 0), 0u) << text;
    client->jsonFormatting = JsonFormatting::None;
    client->RecordSession(4);
    EXPECT_EQ(Requests()[1].at("session_data").rfind("{\"session_id\":4,\"start\":", 0), 0u);
}

TEST_F(TidewheelPayloadTest, EventsOfOneBatchTimeGoOutAsOneRequestWithTypeLast) {
    client->RecordCustomEvent("currencychanges", CustomEventData().Set("currency", "cash").Set("amount", 5));
    // The frames in between show that events need not come from the same frame to share a request.
    Frames(3);
    client->RecordCustomEvent("funnelsteps", CustomEventData().Set("event", "task_t1_start"));
    // These values are the awkward ones to write: a float that would show extra digits if widened
    // to double, an optional without a value that must become null, an integer beyond 32 bits and
    // a nested object.
    client->RecordCustomEvent("diagnostics", CustomEventData()
                                                 .Set("seconds_on_screen", 0.1f)
                                                 .Set("min_fps", std::optional<float>())
                                                 .Set("total_used_mono_memory_mb", std::int64_t{5000000000})
                                                 .Set("nested", CustomEventData().Set("a", 1)));
    EXPECT_TRUE(Requests().empty());
    // Nothing more is recorded here. The passing of the batch time alone turns the three gathered
    // events into one request.
    RunUntil([&] { return !Requests().empty(); });
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_FALSE(client->isBatchingCustomEvents);

    const engine::Json events = ParameterJson(Requests()[0], "events");
    ASSERT_EQ(events.size(), 3u);
    for (const auto& element : events) {
        EXPECT_EQ(KeysOf(element), (std::vector<std::string>{"event_type", "ts", "event_data"}));
        EXPECT_EQ(element["event_type"], "custom");
        EXPECT_EQ(KeysOf(element["event_data"]).back(), "type");
    }
    EXPECT_EQ(events[0]["event_data"].dump(), R"({"currency":"cash","amount":5,"type":"currencychanges"})");
    EXPECT_EQ(events[1]["event_data"]["type"], "funnelsteps");
    EXPECT_EQ(events[2]["event_data"].dump(),
              R"({"seconds_on_screen":0.1,"min_fps":null,"total_used_mono_memory_mb":5000000000,"nested":{"a":1},)"
              R"("type":"diagnostics"})");
}

TEST_F(TidewheelPayloadTest, ACallersTypeStaysInItsPlaceWithTheErrorLine) {
    halvorn_test::ExpectError(
        "Custom event type funnelsteps has field \"type\" which will be overridden by the event type!");
    // The caller's field comes first and its value is replaced where it stands: "mine" becomes
    // "funnelsteps" and type is still ahead of event. Without such a field, type is appended at
    // the end.
    client->RecordCustomEvent("funnelsteps", CustomEventData().Set("type", "mine").Set("event", "x"));
    RunUntil([&] { return !Requests().empty(); });
    const engine::Json events = ParameterJson(Requests()[0], "events");
    EXPECT_EQ(events[0]["event_data"].dump(), R"({"type":"funnelsteps","event":"x"})");
}

TEST_F(TidewheelPayloadTest, TheFirstEventAfterAFlushStartsANewBatch) {
    client->RecordCustomEvent("a", {});
    RunUntil([&] { return !Requests().empty(); });
    client->RecordCustomEvent("b", {});
    EXPECT_TRUE(client->isBatchingCustomEvents);
    // The result of the wait is not looked at here; if the second batch does not arrive in time,
    // the ASSERT below stops the test before index 1 is read.
    RunUntil([&] { return Requests().size() == 2; });
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(ParameterJson(Requests()[1], "events")[0]["event_data"]["type"], "b");
}

TEST_F(TidewheelPayloadTest, APhoneIdThatComesLaterPutsTheSessionFirstAndOneThatNeverComesQueuesNoInstall) {
    engine::Device::OverridePlatform(engine::RuntimePlatform::Android);
    engine::Attribution::IdCallback answer;
    // The source just stores the callback, so the test decides when the identifier arrives, or
    // that it does not arrive.
    engine::Attribution::SetGoogleAdIdSource([&](engine::Attribution::IdCallback callback) { answer = callback; });
    client->RecordInstall();
    client->RecordSession(1);
    ASSERT_TRUE(answer);
    // The install is queued from inside this call, with no frame in between. By then the session
    // is already in the queue, which is why it has index 0.
    answer("gaid-123");
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_TRUE(Requests()[0].contains("session_data"));
    EXPECT_EQ(ParameterJson(Requests()[1], "player_identifiers_data")["asid"], "gaid-123");
    EXPECT_EQ(TidewheelAnalytics::OsName(), "android");

    // An SDK that never answers: no install at all.
    answer = nullptr;
    // The source stores the new callback but nobody calls it. The count of three below is the two
    // earlier requests plus session 2.
    client->RecordInstall();
    client->RecordSession(2);
    Frames(30);
    EXPECT_EQ(Requests().size(), 3u);
    EXPECT_TRUE(Requests()[2].contains("session_data"));

    // iOS hands its identifier over at once.
    engine::Device::OverridePlatform(engine::RuntimePlatform::IPhonePlayer);
    engine::Attribution::SetIosAdvertisingId("idfa-9");
    client->RecordInstall();
    // Index 3 is read without running a frame, so the install must have been queued within
    // RecordInstall itself.
    EXPECT_EQ(ParameterJson(Requests()[3], "player_identifiers_data")["asid"], "idfa-9");
    EXPECT_EQ(TidewheelAnalytics::OsName(), "ios");
}

TEST(TidewheelClientVersion, FromThePackageCodeOrTheVersionText) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> code;
        const char* version;
        std::int32_t expected;
        const char* error;  // the expected error line, if any
    };
    // A package code below the bound is used as it is: 1200 wins over "9.9". From the bound on, or
    // without a code, the version text counts: "2.15" gives 2 * 100000 + 15 * 1000 = 215000. A
    // part that is refused counts as zero, so "x.1" and "99999.1" both give 1000.
    const Case cases[] = {
        {"code below the bound", 1200, "9.9", 1200, nullptr},
        {"code at the bound, 2.15", 1000000001, "2.15", 215000, nullptr},
        {"code past the bound, 3", 2000000000, "3", 300000, nullptr},
        {"desktop 1.0.0", std::nullopt, "1.0.0", 100000, nullptr},
        {"empty text", std::nullopt, "", 0, "Error: No bundle version found to calculate the avatar type."},
        {"x.1", std::nullopt, "x.1", 1000, "The bundle version \"x.1\" has a part \"x\""},
        {"too large", std::nullopt, "99999.1", 1000, "The bundle version \"99999.1\" has a part \"99999\""},
    };
    for (const Case& c : cases) {
        engine::Device::OverridePackageVersionCode(c.code);
        engine::Device::OverrideApplicationVersion(std::string(c.version));
        if (c.error) halvorn_test::ExpectError(c.error);
        EXPECT_EQ(TidewheelAnalytics::CurrentAvatarType(), c.expected) << c.name;
    }
    // The overrides are static and this plain TEST has no fixture to undo them. The loop uses
    // EXPECT, so a failed case still reaches this line.
    engine::Device::ResetOverrides();
}

// Widening 0.1f to double and writing that would give 0.10000000149011612. Whole numbers keep
// their ".0", so they still read as floating point.
TEST(TidewheelFloats, AFloatIsWrittenAsItsShortestText) {
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"}, {1.0f, "1.0"}, {33.333332f, "33.333332"}, {-2.5e-5f, "-2.5e-05"}, {16777216.0f, "16777216.0"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(engine::Json(ShortestFloatValue(value)).dump(), text) << text;
}

}  // namespace
