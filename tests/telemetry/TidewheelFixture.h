// A client on an analytics object of its own, posting to a local event
// service, with a player who has accepted the terms unless a test says
// otherwise. Frames run on the virtual clock; the network work is real, so
// waits for it are bounded in real time.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/config/PlayerConfig.h"
#include "data/player/Player.h"
#include "engine/attribution/Attribution.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "halvorn_test/LocalEventService.h"
#include "halvorn_test/LogCapture.h"
#include "halvorn_test/TempDataFolder.h"
#include "telemetry/analytics/TidewheelAnalytics.h"

namespace tidewheel_test {

using halvorn_test::LocalEventService;
using State = TidewheelAnalytics::SenderState;

class TidewheelFixture : public testing::Test {
protected:
    void SetUp() override {
        setenv("HALVORN_EVENT_SERVICE_URL", service.Url().c_str(), 1);
        Player::instance = std::make_unique<Player>(PlayerConfig{});
        Player::instance->hasAcceptedToS = true;
        // The loop's first frame has no elapsed time; from the next one on,
        // every frame holds a fixed step.
        Frame();
    }
    void TearDown() override {
        unsetenv("HALVORN_EVENT_SERVICE_URL");
        Player::instance.reset();
        engine::Device::ResetOverrides();
        engine::Reachability::ForceUnreachable(std::nullopt);
        engine::Attribution::Reset();
        engine::Http::SetTimeoutSeconds(30);
        engine::Files::SetPersistentDataPath({});
    }

    // The analytics object as the template makes it, with short waits.
    TidewheelAnalytics* MakeClient(bool send = true) {
        auto* object = engine::SceneObject::Create("AnalyticsManager");
        auto* persistence = object->AddComponent<TidewheelAnalyticsPersistence>();
        persistence->directory = "analytics";
        persistence->filename = "requests";
        auto* created = object->AddComponent<TidewheelAnalytics>();
        created->gameName = "halvorn_puzzle";
        created->actuallySendAnalytics = send;
        created->jsonFormatting = JsonFormatting::None;
        created->customEventBatchTime = 0.5f;
        created->betweenRequestWaitTime = 0.2f;
        created->networkErrorWaitTime = 0.4f;
        created->SenderStateChanged.Add([this](State state) {
            states.push_back({state, engine::Time::RealtimeSinceStartup()});
        });
        created->Init();
        client = created;
        return created;
    }

    // Frames until `done` holds, within `realSeconds` of real time.
    bool RunUntil(const std::function<bool()>& done, double realSeconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Frame() { engine::Application::Get().RunFrame(); }
    bool RunUntilReceived(std::size_t count) {
        return RunUntil([&] { return service.ReceivedCount() >= count; });
    }

    std::filesystem::path QueueFile() const { return folder.Path() / "analytics" / "requests.json"; }
    std::string QueueFileText() const {
        engine::BackgroundWriter::Shared().Flush();
        std::ifstream in(QueueFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::size_t Queued() const { return client->Queue()->Count(); }

    // Clock seconds from the first entry into `from` (at or after index
    // `start`) to the next entry into `to`.
    double SecondsBetween(State from, State to, std::size_t start = 0) const {
        for (std::size_t i = start; i < states.size(); ++i) {
            if (states[i].state != from) continue;
            for (std::size_t j = i + 1; j < states.size(); ++j)
                if (states[j].state == to) return states[j].seconds - states[i].seconds;
        }
        return -1;
    }

    static RequestParameters One(const std::string& key, const std::string& value) {
        RequestParameters parameters;
        parameters.insert({key, value});
        return parameters;
    }

    // Every change of the sender's state, with the clock's time.
    struct Noted {
        State state;
        double seconds;
    };
    std::vector<Noted> states;
    halvorn_test::TempDataFolder folder{"halvorn-analytics"};
    LocalEventService service;
    TidewheelAnalytics* client = nullptr;
};

}  // namespace tidewheel_test
