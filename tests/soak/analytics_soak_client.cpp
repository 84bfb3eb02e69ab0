// The child of the analytics soak test: one run of the game's event client on
// a data folder, recording numbered requests and events, then ending as the
// parent says. It prints "recorded <id>" for each record it made, "acked
// <parameter> <text>" for each parameter of a request whose success the
// client saw, and "paused" once a pause has been delivered; its log goes to
// standard error.
//   analytics_soak_client --run N --data DIR --url URL --accepted 0|1 --first ID
//                         --count N --frames F --end quit|pause|run|drain
// "run" keeps running until it is killed; "drain" runs until the queue is
// empty and then quits.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <thread>

#include "data/config/PlayerConfig.h"
#include "data/player/Player.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/loop/Application.h"
#include "engine/net/Http.h"
#include "telemetry/analytics/TidewheelAnalytics.h"

namespace {

void Frame() {
    engine::Application::Get().RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
    for (const char* required : {"--run", "--data", "--url", "--accepted", "--first", "--count", "--frames", "--end"}) {
        if (!options.count(required)) {
            std::cerr << "analytics_soak_client: missing " << required << "\n";
            return 2;
        }
    }
    engine::Files::SetPersistentDataPath(options["--data"]);
    setenv("HALVORN_EVENT_SERVICE_URL", options["--url"].c_str(), 1);
    // A request without an answer within this is a network failure.
    engine::Http::SetTimeoutSeconds(0.05);

    Player::instance = std::make_unique<Player>(PlayerConfig{});
    Player::instance->hasAcceptedToS = options["--accepted"] == "1";

    auto* object = engine::SceneObject::Create("AnalyticsManager");
    auto* persistence = object->AddComponent<TidewheelAnalyticsPersistence>();
    persistence->directory = "analytics";
    persistence->filename = "requests";
    auto* client = object->AddComponent<TidewheelAnalytics>();
    // The run's number travels as the game's name, so the parent knows
    // which run sent what the service receives.
    client->gameName = "soak" + options["--run"];
    client->actuallySendAnalytics = true;
    client->jsonFormatting = JsonFormatting::None;
    client->customEventBatchTime = 0.1f;
    client->betweenRequestWaitTime = 0.04f;
    client->networkErrorWaitTime = 0.04f;
    client->Init();
    // The request on its way is the head when the sender starts sending; it
    // moves on to the wait between requests only after an answer.
    std::string sending;
    auto previous = TidewheelAnalytics::SenderState::Idle;
    client->SenderStateChanged.Add([&](TidewheelAnalytics::SenderState state) {
        using State = TidewheelAnalytics::SenderState;
        if (state == State::Sending) {
            sending.clear();
            if (const RequestParameters* head = client->Queue()->PeekRequestParameters())
                for (const auto& [name, text] : *head) sending += "acked " + name + " " + text + "\n";
        }
        if (state == State::WaitingBetweenRequests && previous == State::Sending) std::cout << sending << std::flush;
        previous = state;
    });
    Frame();

    const long first = std::stol(options["--first"]);
    const long count = std::stol(options["--count"]);
    const long frames = std::stol(options["--frames"]);
    const std::string end = options["--end"];
    for (long id = first; id < first + count; ++id) {
        // Every other record is a custom event, batched with its neighbours.
        if (id % 2 == 0) {
            client->RecordCustomEvent("soak", CustomEventData().Set("id", static_cast<std::int64_t>(id)));
        } else {
            client->SendTidewheelRequestWithParameter("session_data", "{\"session_id\":" + std::to_string(id) + "}");
        }
        std::cout << "recorded " << id << "\n" << std::flush;
        Frame();
    }

    if (end == "drain") {
        while (client->Queue()->Count() > 0 || client->isBatchingCustomEvents ||
               client->isSendingQueuedRequestParameters)
            Frame();
    } else {
        // "run" ends when the parent kills it, or after about a minute.
        for (long i = 0; i < frames || (end == "run" && i < 60000); ++i) Frame();
    }
    if (end == "pause") {
        engine::Application::Get().NotifyPause(true);
        std::cout << "paused\n" << std::flush;
        for (;;) Frame();  // the platform ends a paused process when it likes
    }
    // A quit waits only a short while for an answer on its way: a request
    // still unanswered then stays queued, and the service may see it again
    // next run.
    if (client->CurrentSenderState() == TidewheelAnalytics::SenderState::Sending)
        std::cout << "quit in flight\n" << std::flush;
    engine::Application::Get().Quit();
    engine::Application::Get().RunFrame();
    return 0;
}
