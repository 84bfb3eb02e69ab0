// A started crash-reporting client over a data folder of its own, and the
// report files it wrote, parsed. The client is stopped after each test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/crash/CrashClient.h"
#include "engine/crash/detail/ReportFiles.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "halvorn_test/TempDataFolder.h"

namespace halvorn_test {

class CrashClientTest : public testing::Test {
protected:
    static constexpr const char* Key = "test-key-0123456789";

    static engine::crash::Configuration Settings() {
        engine::crash::Configuration settings;
        settings.apiKey = Key;
        settings.releaseStage = "development";
        settings.userId = "user-1";
        settings.scriptingBackend = "backend";
        settings.runtime = "runtime";
        settings.apiCompatibility = "api";
        // Tests run no frames while they wait; the watchdog has its own test.
        settings.autoDetectNotResponding = false;
        return settings;
    }
    void Start(engine::crash::Configuration settings = Settings()) {
        ASSERT_TRUE(engine::crash::Client::Start(std::move(settings)));
    }
    void TearDown() override { engine::crash::Client::Stop(); }

    std::vector<engine::Json> Reports() {
        // Generous: writing a report can take a while on a loaded machine.
        EXPECT_TRUE(engine::crash::Client::Flush(std::chrono::seconds(60)));
        std::vector<engine::Json> out;
        for (const auto& file : engine::crash::detail::ListReports(_data.Path() / "crash-reports"))
            out.push_back(engine::Json::parse(*engine::Files::ReadAll(file)));
        return out;
    }
    const std::filesystem::path& Data() const { return _data.Path(); }

private:
    TempDataFolder _data{"crash-client"};
};

}  // namespace halvorn_test
