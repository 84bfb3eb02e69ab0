/*
 * Carries records to the event service through a queue that is saved between runs. Custom events
 * gather in a batch until a timer ends and then become one "events" request, while installs and
 * sessions are queued without batching. A single sender coroutine peeks at the oldest request,
 * posts it as a form and removes it once an answer has come, so a request lost to the network
 * stays first in line. Init has to run before anything is queued, as it finds the queue and checks
 * the address. Pause and quit cut the batch short and save the queue.
 */
#include "telemetry/analytics/TidewheelAnalytics.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "data/player/Player.h"
#include "engine/attribution/Attribution.h"
#include "engine/device/Device.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/net/Url.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "frame/config/GameConfig.h"

#ifndef HALVORN_EVENT_SERVICE_URL
#error "HALVORN_EVENT_SERVICE_URL must be set by the build"
#endif

// The field name registered here is the one DumpIndentedText writes by hand. The two have to
// change together, or the file and the registered field no longer match.
struct PersistenceFields {
    static void Register() {
        engine::RegisterRecord<TidewheelAnalytics::Persistence>("TidewheelAnalytics.Persistence")
            .Field("unacknowledgedRequestParameters",
                   &TidewheelAnalytics::Persistence::unacknowledgedRequestParameters);
    }
};

ENGINE_REGISTER_TYPES {
    PersistenceFields::Register();
    engine::RegisterComponent<TidewheelAnalytics>("TidewheelAnalytics")
        .Field("actuallySendAnalytics", &TidewheelAnalytics::actuallySendAnalytics)
        .Field("jsonFormatting", &TidewheelAnalytics::jsonFormatting)
        .Field("gameName", &TidewheelAnalytics::gameName)
        .Field("appVersion", &TidewheelAnalytics::appVersion)
        .Field("dconVersion", &TidewheelAnalytics::dconVersion)
        .Field("customEventBatchTime", &TidewheelAnalytics::customEventBatchTime)
        .Field("betweenRequestWaitTime", &TidewheelAnalytics::betweenRequestWaitTime)
        .Field("networkErrorWaitTime", &TidewheelAnalytics::networkErrorWaitTime);
    RegisterJsonPersistence<TidewheelAnalytics::Persistence>("TidewheelAnalyticsPersistence");
}

namespace {

// The environment variable with this name takes precedence over the address set by the build.
constexpr const char* kEndpointVariable = "HALVORN_EVENT_SERVICE_URL";
// An exclusive bound: 1000000000 is the last version code used as it is. It also keeps the code
// within 32 bits when CurrentAvatarType narrows it.
constexpr std::int64_t kVersionCodeBound = 1000000001;

// Long enough for an answer already on its way, short enough that a quit with
// the service unreachable does not keep the player waiting.
std::atomic<double> g_quitAnswerWaitSeconds{2.0};

// A real-time wait that a pause stretches: frames run while the application
// is in the background, but the client's waits end only on a frame after the
// resume, as they would where a paused application runs no frames at all.
engine::WaitUntil WaitRealSeconds(double seconds) {
    // The deadline is fixed when the wait is built. If it passes during a pause, the wait ends at
    // the first check after the resume, not a full wait later.
    const double end = engine::Time::RealtimeSinceStartup() + seconds;
    return engine::WaitUntil{
        [end] { return engine::Time::RealtimeSinceStartup() >= end && !engine::Application::Get().IsPaused(); }};
}

// One part of a version text as a whole number; an error (naming the text)
// and 0 for anything else, or for a part too large for a client version.
std::int32_t VersionPart(std::string_view part, const std::string& version, std::int64_t limit) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars stops at the first character that is no digit, so "3b" reads as 3 and is caught
    // by the end test. A leading minus is parsed and caught by the sign test. The limit itself is
    // still accepted.
    if (error != std::errc{} || end != part.data() + part.size() || part.empty() || value < 0 || value > limit) {
        engine::Log::Error(
            "The bundle version \"{0}\" has a part \"{1}\" that is not a whole number the client "
            "version can hold; counting it as 0.",
            version, std::string(part));
        return 0;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

// --- the queue ---------------------------------------------------------------

namespace {

// A request as it stands in the file: an object of escaped texts, indented
// two levels deep inside the queue's array, the bytes the indented dump of
// the record writes. The texts are escaped straight into the file text: an
// "events" batch is large, and a Json object of it would copy and walk it
// twice more.
std::string RequestText(const RequestParameters& parameters) {
    // An object without members stays on one line; the layout below would put its closing brace on
    // a line of its own.
    if (parameters.empty()) return "        {}";
    // AppendQuoted makes the room for each text, so a large one is not
    // copied into a larger buffer halfway.
    std::string indented = "        {";
    bool first = true;
    for (const auto& [name, text] : parameters) {
        indented += first ? "\n            " : ",\n            ";
        first = false;
        engine::AppendQuoted(indented, name);
        indented += ": ";
        engine::AppendQuoted(indented, text);
    }
    indented += "\n        }";
    return indented;
}

}  // namespace

std::string TidewheelAnalytics::Persistence::DumpIndentedText() const {
    // _texts holds the ready text of each request in queue order, so a save joins them without
    // escaping the whole queue again. Only the sizes are compared: code that changes a request in
    // place, or adds one and removes another, has to update _texts too, or the old text is
    // written.
    if (_texts.size() != unacknowledgedRequestParameters.size()) {
        _texts.clear();
        for (const auto& parameters : unacknowledgedRequestParameters) _texts.push_back(RequestText(parameters));
    }
    static constexpr std::string_view head = "{\n    \"unacknowledgedRequestParameters\": [";
    if (_texts.empty()) return std::string(head) + "]\n}";
    // The 16 covers the closing brackets and their indentation, and the 2 per text its comma and
    // line break, so the file text does not grow while it is joined.
    std::size_t size = head.size() + 16;
    for (const auto& text : _texts) size += text.size() + 2;
    std::string file;
    file.reserve(size);
    file += head;
    for (std::size_t i = 0; i < _texts.size(); ++i) {
        file += i == 0 ? "\n" : ",\n";
        file += _texts[i];
    }
    file += "\n    ]\n}";
    return file;
}

void TidewheelAnalytics::Persistence::EnqueueRequestParameters(RequestParameters parameters) {
    // Brings the texts in line with a queue that a load filled.
    if (_texts.size() != unacknowledgedRequestParameters.size()) DumpIndentedText();
    // At the cap one request goes out for the one coming in, so the queue keeps its length. The
    // oldest leaves both lists, which keeps them in step.
    if (unacknowledgedRequestParameters.size() >= MaxRequests) {
        unacknowledgedRequestParameters.erase(unacknowledgedRequestParameters.begin());
        _texts.pop_front();
        // The count grows with each drop but warns only on the first. The sender also compares it
        // to learn whether the request it is posting was pushed out.
        if (_droppedAtCap++ == 0)
            engine::Log::Warning("The event queue holds {0} requests, its most; the oldest are dropped from now on.",
                                 MaxRequests);
    }
    // The text is made before the parameters are moved into the queue; in the other order it would
    // be built from a moved-from map.
    _texts.push_back(RequestText(parameters));
    unacknowledgedRequestParameters.push_back(std::move(parameters));
    // Tells FlushAndWrite that there is something to save.
    isDirty = true;
}

// The pointer leads into the queue's own storage, so an enqueue or dequeue can invalidate it. Do
// not keep it across a wait; the sender peeks again on each turn.
const RequestParameters* TidewheelAnalytics::Persistence::PeekRequestParameters() const {
    return unacknowledgedRequestParameters.empty() ? nullptr : &unacknowledgedRequestParameters.front();
}

std::optional<RequestParameters> TidewheelAnalytics::Persistence::DequeueRequestParameters() {
    if (unacknowledgedRequestParameters.empty()) return std::nullopt;
    // After a load the texts are not built yet, so there is none to take off; the next dump or
    // enqueue builds them from what is left.
    if (_texts.size() == unacknowledgedRequestParameters.size()) _texts.pop_front();
    RequestParameters oldest = std::move(unacknowledgedRequestParameters.front());
    unacknowledgedRequestParameters.erase(unacknowledgedRequestParameters.begin());
    isDirty = true;
    return oldest;
}

// --- properties --------------------------------------------------------------

std::string TidewheelAnalytics::ServerEndpoint() {
    // A variable that is set but empty counts as not set.
    if (const char* address = std::getenv(kEndpointVariable); address && *address) return address;
    return HALVORN_EVENT_SERVICE_URL;
}

bool IsUsableEventServiceAddress(const std::string& address) {
    const auto url = engine::Url::Parse(address);
    if (!url) return false;
    // Any host will do over https. Plain http passes only for a loopback host, since elsewhere the
    // records would cross the network unencrypted.
    return url->scheme == "https" || engine::IsLoopbackHost(url->host);
}

std::string TidewheelAnalytics::GameName() const {
    // Without an app interface or its config the run counts as a test, so a game named "quest"
    // reports as "quest_test" and stays out of the production figures.
    const bool production = AppInterface::DoesInstanceExist() && AppInterface::Instance()->Config != nullptr &&
                            AppInterface::Instance()->Config->IsProduction;
    return production ? gameName : gameName + "_test";
}

std::string TidewheelAnalytics::PlayerId() { return engine::Device::UniqueIdentifier(); }

std::string TidewheelAnalytics::OsName() {
    // Player and editor builds of one desktop system share a name, and a platform not listed here
    // reports "other".
    switch (engine::Device::Platform()) {
        case engine::RuntimePlatform::IPhonePlayer:
            return "ios";
        case engine::RuntimePlatform::Android:
            return "android";
        case engine::RuntimePlatform::WindowsPlayer:
        case engine::RuntimePlatform::WindowsEditor:
            return "windows";
        case engine::RuntimePlatform::OSXPlayer:
        case engine::RuntimePlatform::OSXEditor:
            return "mac";
        default:
            return "other";
    }
}

std::int32_t TidewheelAnalytics::UnixTimestampNow() {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(std::time(nullptr)));
}

// --- client version ----------------------------------------------------------

std::optional<std::int64_t> TidewheelAnalytics::GetAndroidVersionCode() { return engine::Device::PackageVersionCode(); }

std::int32_t TidewheelAnalytics::AvatarTypeFromBundleVersion() {
    const std::string version = engine::Device::ApplicationVersion();
    if (version.empty()) {
        engine::Log::Error(
            "Error: No bundle version found to calculate the avatar type. Make sure version is set in "
            "PlayerSettings. Assuming 0 for now.");
        return 0;
    }
    const std::string_view text(version);
    const auto dot = text.find('.');
    // The client version is 1000 times this and must stay a 32-bit integer.
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max() / 1000;
    // The limit works out as 2147483647 / 1000 = 2147483, so the major part may reach 21474. The
    // minor part gets what the major leaves: with major 3, up to 2147183.
    const std::int32_t major = VersionPart(text.substr(0, dot), version, most / 100);
    // A version without a dot has no minor part, so "3" gives 300.
    if (dot == std::string_view::npos) return major * 100;
    std::string_view minorText = text.substr(dot + 1);
    // Parts after the second are ignored: "2.15.7" gives 2 * 100 + 15 = 215.
    minorText = minorText.substr(0, minorText.find('.'));
    const std::int32_t minor = VersionPart(minorText, version, most - major * 100);
    return major * 100 + minor;
}

std::int32_t TidewheelAnalytics::CurrentAvatarType() {
    // A desktop package has no version code; the rule then takes the version
    // text, as it does for a code past the bound.
    const auto code = GetAndroidVersionCode();
    if (code && *code < kVersionCodeBound) return static_cast<std::int32_t>(*code);
    // Version "2.15" gives 215 and so a client version of 215000.
    return 1000 * AvatarTypeFromBundleVersion();
}

// --- operations --------------------------------------------------------------

TidewheelAnalytics::Persistence* TidewheelAnalytics::Queue() const {
    // Null until Init has found the persistence component, and also when that component holds no
    // data, so callers have to test it.
    return _tidewheelAnalyticsPersistence ? _tidewheelAnalyticsPersistence->persistence.get() : nullptr;
}

// Applies to the JSON inside a request's fields; the queue file has its own fixed indented layout.
std::string TidewheelAnalytics::Serialize(const engine::Json& json) const {
    return jsonFormatting == JsonFormatting::Indented ? engine::DumpIndented(json) : engine::DumpCompact(json);
}

void TidewheelAnalytics::Init() {
    _tidewheelAnalyticsPersistence = GetObject().GetComponent<TidewheelAnalyticsPersistence>();
    if (!_tidewheelAnalyticsPersistence) {
        // A broken template: the client cannot keep a single request.
        throw std::logic_error("TidewheelAnalytics on " + GetObject().Name() +
                               " needs a TidewheelAnalyticsPersistence on the same object");
    }
    _tidewheelAnalyticsPersistence->Init();
    // Replaces whatever value the registered field was given, so session records and the manager's
    // "client_ver" fields show the running package.
    appVersion = CurrentAvatarType();
    _endpointUsable = IsUsableEventServiceAddress(ServerEndpoint());
    if (!_endpointUsable)
        engine::Log::Warning(
            "The event service address \"{0}\" (build setting or environment variable {1}) is not https, nor http "
            "to a loopback host; events are kept in the queue and not sent.",
            ServerEndpoint(), kEndpointVariable);
}

void TidewheelAnalytics::RecordInstall() {
    // On Android the advertising id is handed over through a callback, which can come after this
    // component is gone. The Ref lets the callback notice that and stop, where a plain pointer
    // would dangle.
    engine::Ref<TidewheelAnalytics> self(this);
    LoadAdIdAndContinue([self](const std::string& advertisingId) {
        if (!self) return;
        engine::Json newUser = engine::Json::object();
        newUser["bundle_id"] = engine::Device::ApplicationIdentifier();
        const std::string model = engine::Device::Model();
        newUser["dev_name"] = model;
        newUser["dev_ver"] = model;
        newUser["game_lang"] = engine::Device::SystemLanguage();
        newUser["install_dt"] = UnixTimestampNow();
        newUser["os_version"] = engine::Device::OperatingSystem();
        engine::Json identifiers = engine::Json::object();
        identifiers["asid"] = advertisingId;
        identifiers["hw_udid"] = PlayerId();
        RequestParameters parameters;
        // Each value is a JSON document written out as text. The request therefore stays a flat
        // list of named texts, which both the form and the queue file can take.
        parameters.try_emplace("new_user_data", self->Serialize(newUser));
        parameters.try_emplace("player_identifiers_data", self->Serialize(identifiers));
        self->SendTidewheelRequestWithParameters(std::move(parameters));
    });
}

void TidewheelAnalytics::RecordSession(
    std::int32_t sessionCount, const std::optional<engine::OrderedMap<std::string, std::int32_t>>& currencyAmounts) {
    engine::Json session = engine::Json::object();
    session["session_id"] = sessionCount;
    session["start"] = UnixTimestampNow();
    session["client_ver"] = appVersion;
    session["dc_version"] = dconVersion;
    session["bundle_id"] = engine::Device::ApplicationIdentifier();
    session["hw_ver"] = engine::Device::Model();
    session["game_language"] = engine::Device::SystemLanguage();
    // Without amounts the "currency" key is left out altogether, not written as null.
    if (currencyAmounts) {
        engine::Json currency = engine::Json::object();
        for (const auto& [id, amount] : *currencyAmounts) currency[id] = amount;
        session["currency"] = std::move(currency);
    }
    SendTidewheelRequestWithParameter("session_data", Serialize(session));
}

void TidewheelAnalytics::RecordCustomEvent(const std::string& customEventType, CustomEventData rawCustomEventData) {
    if (rawCustomEventData.Contains("type"))
        engine::Log::Error("{0}", "Custom event type " + customEventType +
                                      " has field \"type\" which will be overridden by the event type!");
    // Set replaces in place, so a "type" the caller already had keeps its position and loses its
    // value.
    rawCustomEventData.Set("type", customEventType);
    // The time is taken now and not at the flush, so an event keeps its own second however long
    // the batch waits.
    batchedCustomEvents.push_back({UnixTimestampNow(), std::move(rawCustomEventData).TakeJson()});
    // The first event of a batch starts the timer and later ones do not extend it, so a steady
    // stream still gets out. With a batch time of 5 seconds, events at second 0 and second 4 leave
    // together at second 5.
    if (isBatchingCustomEvents) return;
    isBatchingCustomEvents = true;
    _batchTimer = StartCoroutine(WaitForMoreCustomEvents(customEventBatchTime));
}

void TidewheelAnalytics::SendTidewheelRequestWithParameter(const std::string& parameterKey,
                                                           std::string parameterValue) {
    RequestParameters parameters;
    parameters.try_emplace(parameterKey, std::move(parameterValue));
    SendTidewheelRequestWithParameters(std::move(parameters));
}

void TidewheelAnalytics::SendTidewheelRequestWithParameters(RequestParameters parameters) {
    Persistence* queue = Queue();
    if (!queue) {
        engine::Log::Error("TidewheelAnalytics on {0} was asked to queue a request before Init; it is dropped.",
                           GetObject().Name());
        return;
    }
    // Queued before the sender is looked at, so a sender already at work finds the request on a
    // later turn.
    queue->EnqueueRequestParameters(std::move(parameters));
    // One sender at a time keeps the requests in order and stops the same head from being posted
    // twice.
    if (isSendingQueuedRequestParameters) return;
    // Raised before the coroutine starts: should it run to its end at once, it clears the flag
    // itself, and raising it afterwards would block later senders.
    isSendingQueuedRequestParameters = true;
    StartCoroutine(SendQueuedRequestParameters());
}

// The continuation is called before this returns on iOS and on platforms without an advertising
// id, which get "unknown". On Android it is handed on, so the install request is queued when the
// answer arrives.
void TidewheelAnalytics::LoadAdIdAndContinue(std::function<void(const std::string& advertisingId)> continuation) {
    switch (engine::Device::Platform()) {
        case engine::RuntimePlatform::IPhonePlayer:
            continuation(engine::Attribution::IosAdvertisingId());
            return;
        case engine::RuntimePlatform::Android:
            engine::Attribution::GetGoogleAdId(std::move(continuation));
            return;
        default:
            continuation("unknown");
            return;
    }
}

// --- batch timer and sender ----------------------------------------------------

engine::Coroutine TidewheelAnalytics::WaitForMoreCustomEvents(float seconds) {
    // FlushAndWrite stops this wait when it flushes the batch itself.
    co_await WaitRealSeconds(seconds);
    FlushCustomEvents();
}

void TidewheelAnalytics::FlushCustomEvents() {
    // Lowered first, so the next event recorded opens a new batch with its own timer.
    isBatchingCustomEvents = false;
    if (batchedCustomEvents.empty()) return;
    engine::Json events = engine::Json::array();
    events.get_ref<engine::Json::array_t&>().reserve(batchedCustomEvents.size());
    for (auto& wrapped : batchedCustomEvents) {
        engine::Json element = engine::Json::object();
        element.get_ref<engine::Json::object_t&>().reserve(3);
        engine::AppendMember(element, "event_type", "custom");
        engine::AppendMember(element, "ts", wrapped.ts);
        // Moves the data out of the batch, which is cleared right after the loop.
        engine::AppendMember(element, "event_data", std::move(wrapped.eventData));
        events.push_back(std::move(element));
    }
    batchedCustomEvents.clear();
    SendTidewheelRequestWithParameter("events", Serialize(events));
}

void TidewheelAnalytics::SetSenderState(SenderState state) {
    // Repeating a state raises no signal, so a sender that keeps finding no network does not
    // report the same wait twice in a row unless another state came between.
    if (state == _senderState) return;
    _senderState = state;
    SenderStateChanged(state);
}

bool TidewheelAnalytics::CanReachService() const {
    // An address that Init turned down is never probed, so the sender keeps waiting and the
    // requests stay in the queue.
    if (!_endpointUsable) return false;
    const auto url = engine::Url::Parse(ServerEndpoint());
    return url && engine::Reachability::IsReachable(url->host);
}

// The game, platform and player fields are added at sending time and are not stored with the
// request. One loaded from an earlier run therefore goes out with the values of the current run.
std::vector<std::pair<std::string, std::string>> TidewheelAnalytics::BuildForm(
    const RequestParameters& parameters) const {
    std::vector<std::pair<std::string, std::string>> fields;
    fields.reserve(parameters.size() + 3);
    fields.emplace_back("game", GameName());
    fields.emplace_back("os_name", OsName());
    fields.emplace_back("player_id", PlayerId());
    for (const auto& [name, text] : parameters) fields.emplace_back(name, text);
    return fields;
}

// Works through the queue from the oldest request until it is empty or the terms are not accepted.
// Each turn takes the head afresh, since the queue may have changed during the wait before it. The
// waits give the pace: one length after an answer or a drop, another after network trouble.
engine::Coroutine TidewheelAnalytics::SendQueuedRequestParameters() {
    for (;;) {
        SetSenderState(SenderState::Checking);
        Persistence* queue = Queue();
        const RequestParameters* head = queue ? queue->PeekRequestParameters() : nullptr;
        if (!head) break;
        if (!CanReachService()) {
            SetSenderState(SenderState::WaitingForNetwork);
            co_await WaitRealSeconds(networkErrorWaitTime);
            continue;
        }
        // Ends the sender instead of waiting. The requests stay queued, and the next one enqueued
        // starts a sender that asks again.
        if (!Player::instance || !Player::instance->hasAcceptedToS) break;
        // With sending switched off, requests are still taken out one by one at the usual pace, so
        // the queue drains instead of filling up to its cap.
        if (!actuallySendAnalytics) {
            queue->DequeueRequestParameters();
            SetSenderState(SenderState::Dropping);
            co_await WaitRealSeconds(betweenRequestWaitTime);
            continue;
        }

        SetSenderState(SenderState::Sending);
        // BuildForm copies the texts, so the form does not depend on the head pointer, which an
        // enqueue during the wait can invalidate.
        const std::shared_ptr<engine::HttpRequest> request = engine::Http::PostForm(ServerEndpoint(), BuildForm(*head));
        _requestInFlight = request;
        // The cap can push the head out while it is on its way; then there
        // is nothing of it left to remove.
        _droppedBeforeRequestInFlight = queue->DroppedAtCap();
        co_await engine::WaitFor(*request);
        // A quit that waited for the answer has settled it already.
        const bool networkError =
            _requestInFlight == request ? SettleRequestInFlight() : request->Response().networkError;
        // The request is still in the queue, so the next turn posts it again unless the cap has
        // pushed it out. An HTTP error status does not come here; it counts as an answer.
        if (networkError) {
            SetSenderState(SenderState::WaitingForNetwork);
            co_await WaitRealSeconds(networkErrorWaitTime);
            continue;
        }
        SetSenderState(SenderState::WaitingBetweenRequests);
        co_await WaitRealSeconds(betweenRequestWaitTime);
    }
    SetSenderState(SenderState::Idle);
    // From here on the next enqueue may start a new sender.
    isSendingQueuedRequestParameters = false;
}

bool TidewheelAnalytics::SettleRequestInFlight() {
    // Taking the request out of the member marks it as settled. The sender compares its own copy
    // with the member after the wait, so an answer already settled by a quit is not handled a
    // second time.
    const std::shared_ptr<engine::HttpRequest> request = std::move(_requestInFlight);
    _requestInFlight.reset();
    const engine::HttpResponse& response = request->Response();
    // Without an answer the request keeps its place in the queue and is tried again.
    if (response.networkError) {
        engine::Log::Error("QV Tidewheel request failure ({0}) due to network", response.status);
        return true;
    }
    // A refusal by the service is logged and the request then removed like a delivered one, so a
    // request it will not take cannot hold up those behind it.
    if (!response.IsSuccess()) engine::Log::Error("QV Tidewheel request failure ({0}) due to HTTP", response.status);
    // If the drop count was 4 at posting and is 5 now, the posted request was the oldest and has
    // been pushed out. The present head is then another request that has not been sent, and it has
    // to stay.
    if (Persistence* queue = Queue(); queue && queue->DroppedAtCap() == _droppedBeforeRequestInFlight)
        queue->DequeueRequestParameters();
    return false;
}

// --- pause and quit --------------------------------------------------------------

double TidewheelAnalytics::QuitAnswerWaitSeconds() { return g_quitAnswerWaitSeconds.load(); }
// The limit is shared by the whole process and read when a quit begins, so a new value applies
// from the next quit.
void TidewheelAnalytics::SetQuitAnswerWaitSeconds(double seconds) { g_quitAnswerWaitSeconds.store(seconds); }

void TidewheelAnalytics::FlushAndWrite() {
    if (!Queue()) return;
    // The batch is flushed before the dirty test because flushing enqueues a request and marks the
    // queue dirty; the other way round, the last events would miss the save.
    if (isBatchingCustomEvents) {
        // Left running, the old timer would end the next batch before its time.
        _batchTimer.Stop();
        FlushCustomEvents();
    }
    if (Queue()->GetDirty()) {
        _tidewheelAnalyticsPersistence->Save();
        // Cleared after the save, so a second pause with nothing new writes nothing.
        Queue()->SetDirty(false);
    }
}

void TidewheelAnalytics::OnApplicationPause(bool paused) {
    // A resume needs no work here: the waits test the pause state themselves and go on.
    if (paused) FlushAndWrite();
}

void TidewheelAnalytics::OnApplicationQuit() {
    // No frame runs after the quit's, so an answer that comes now would
    // never be seen, and the service would get the request again next run.
    if (_requestInFlight && (_requestInFlight->IsDone() || _requestInFlight->WaitForAnswer(QuitAnswerWaitSeconds())))
        SettleRequestInFlight();
    FlushAndWrite();
}
