// The client of the maker's event service. What the game records becomes
// request parameters (parameter name to JSON text); every request waits in a
// first-in first-out queue kept in a JSON file of the data folder, and a
// sender task posts them one at a time, oldest first, as form posts. Custom
// events are gathered for customEventBatchTime and go out as one "events"
// request. Nothing is posted before the player has accepted the terms of
// service; until then the queue only grows, across restarts too.
//
// What survives the process ending: a pause or a quit queues the gathered
// custom events and writes the queue file at once. A quit also waits a short
// while (QuitAnswerWaitSeconds) for the answer to a request on its way, so a
// success that comes as the game ends is written too; a request still
// unanswered then stays queued. A kill loses at most the
// queue changes of its last fixed step and the custom events of the batch
// being gathered; a request whose success had not reached the file is sent
// again in the next run (the service sees it at least once).
//
// The service's address is a build setting that the environment variable
// HALVORN_EVENT_SERVICE_URL overrides; only https, or plain http to a loopback
// host, is used. Without a usable address requests are kept as if offline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/persistence/JsonPersistence.h"
#include "engine/core/Component.h"
#include "engine/core/OrderedMap.h"
#include "engine/events/Event.h"
#include "engine/tasks/Coroutine.h"
#include "telemetry/analytics/CustomEventData.h"

namespace engine {
class HttpRequest;
}

// One request: parameter names to JSON texts, in the order they were added.
using RequestParameters = engine::OrderedMap<std::string, std::string>;

// The layout of the JSON texts the client produces (numbered as the game's
// JSON library numbers them).
enum class JsonFormatting { None = 0, Indented = 1 };

class TidewheelAnalytics : public engine::Component {
public:
    // The queue as the file keeps it.
    class Persistence : public ::IDirtyable {
    public:
        // More than this many waiting requests would only grow the file
        // without bound on a device that never sends; the oldest goes first.
        static constexpr std::size_t MaxRequests = 1000;

        bool GetDirty() const override { return isDirty; }
        void SetDirty(bool dirty) override { isDirty = dirty; }

        void EnqueueRequestParameters(RequestParameters parameters);
        // The oldest request, or null when the queue is empty.
        const RequestParameters* PeekRequestParameters() const;
        std::optional<RequestParameters> DequeueRequestParameters();

        std::size_t Count() const { return unacknowledgedRequestParameters.size(); }
        const std::vector<RequestParameters>& Requests() const { return unacknowledgedRequestParameters; }
        // How many requests the cap has pushed out in this run.
        std::size_t DroppedAtCap() const { return _droppedAtCap; }

        // The file's text, the same as the indented JSON of the record. Each
        // request's part is made once, when it is queued, so a write costs
        // what copying the bytes costs, not a new serialisation of the queue.
        std::string DumpIndentedText() const;

    private:
        friend struct PersistenceFields;
        bool isDirty = false;
        std::vector<RequestParameters> unacknowledgedRequestParameters;
        std::size_t _droppedAtCap = 0;
        // One text per request, in queue order; rebuilt when a load filled the queue.
        mutable std::deque<std::string> _texts;
    };

    enum class SenderState { Idle, Checking, WaitingForNetwork, Dropping, Sending, WaitingBetweenRequests };

    // Settings (the object template sets the game's values).
    bool actuallySendAnalytics = false;
    JsonFormatting jsonFormatting = JsonFormatting::Indented;
    std::string gameName;
    std::int32_t appVersion = 0;
    std::int32_t dconVersion = 0;
    float customEventBatchTime = 1;
    float betweenRequestWaitTime = 1;
    float networkErrorWaitTime = 1;

    // Run-time state; none of it is saved.
    struct WrappedCustomEvent {
        std::int32_t ts = 0;
        engine::Json eventData;
    };
    std::vector<WrappedCustomEvent> batchedCustomEvents;
    bool isBatchingCustomEvents = false;
    bool isSendingQueuedRequestParameters = false;

    // The address in use: the environment's, else the build's.
    static std::string ServerEndpoint();
    std::string GameName() const;
    static std::string PlayerId();
    static std::string OsName();
    static std::int32_t UnixTimestampNow();

    void Init();
    void RecordInstall();
    void RecordSession(
        std::int32_t sessionCount,
        const std::optional<engine::OrderedMap<std::string, std::int32_t>>& currencyAmounts = std::nullopt);
    void RecordCustomEvent(const std::string& customEventType, CustomEventData rawCustomEventData);
    void SendTidewheelRequestWithParameter(const std::string& parameterKey, std::string parameterValue);
    void SendTidewheelRequestWithParameters(RequestParameters parameters);
    static void LoadAdIdAndContinue(std::function<void(const std::string& advertisingId)> continuation);

    // Queues the gathered custom events now as one "events" request, as the
    // batch timer does when it ends.
    void FlushCustomEvents();

    // How long a quit waits for the answer to a request on its way (real time).
    static double QuitAnswerWaitSeconds();
    static void SetQuitAnswerWaitSeconds(double seconds);

    static std::int32_t CurrentAvatarType();
    static std::int32_t AvatarTypeFromBundleVersion();
    // The phone package's version code; none on this desktop.
    static std::optional<std::int64_t> GetAndroidVersionCode();

    // The queue of this client; null before Init.
    Persistence* Queue() const;
    SenderState CurrentSenderState() const { return _senderState; }
    // Raised at every change of the sender's state, Checking included.
    engine::Event<SenderState> SenderStateChanged;
    // The JSON text of a value as the client writes parameters.
    std::string Serialize(const engine::Json& json) const;

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::Coroutine WaitForMoreCustomEvents(float seconds);
    engine::Coroutine SendQueuedRequestParameters();
    void FlushAndWrite();
    // Takes the finished request in flight off the queue as its outcome says,
    // with its failure line; returns whether it failed at the network level.
    bool SettleRequestInFlight();
    bool CanReachService() const;
    void SetSenderState(SenderState state);
    std::vector<std::pair<std::string, std::string>> BuildForm(const RequestParameters& parameters) const;

    JsonPersistence<Persistence>* _tidewheelAnalyticsPersistence = nullptr;
    engine::CoroutineHandle _batchTimer;
    // The request on its way, settled once: by the sender, or by a quit that
    // waited for its answer.
    std::shared_ptr<engine::HttpRequest> _requestInFlight;
    std::size_t _droppedBeforeRequestInFlight = 0;
    SenderState _senderState = SenderState::Idle;
    bool _endpointUsable = false;
};

// The queue-file component of the analytics object.
using TidewheelAnalyticsPersistence = JsonPersistence<TidewheelAnalytics::Persistence>;

// Whether an address may carry the game's events: https to any host, plain
// http only to a loopback host.
bool IsUsableEventServiceAddress(const std::string& address);
