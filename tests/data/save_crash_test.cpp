// A save must survive the process dying at any moment: a child process
// autosaves a changing player in a loop and is killed at random moments; after
// every kill the file parses and holds the previous or the newest state.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/save/SaveStateManager.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/json/Json.h"
#include "tests/data/SaveFixture.h"

namespace {

// State number k shows in several places of the file, so a file that mixed
// two writes would be caught even if it parsed.
void SetState(Player& player, SaveStateManager& manager, int k) {
    player.inventory.SetCash(k);
    player.inventory.SetGems(k % 7);
    player.playerTaskProgress = {};
    for (int j = 0; j < 200 + k % 40; ++j)
        player.SetPlayerTaskProgress("task." + std::to_string(j), PlayerTask::TaskState::Finished);
    Player::CharacterStatesMap looks;
    for (int j = 0; j < 10 + k % 5; ++j) {
        SavedCharacterInfo look;
        look.characterName = "character_" + std::to_string(j);
        look.hair = "hair_" + std::to_string(k);
        looks[*look.characterName] = look;
    }
    player.SetCharacterStates(std::move(looks));
    player.SetLifeRefillTimestamps({k + 0.25});
    manager.session = k;
}

// The state number of a file, or nothing when the file is not one whole state.
std::optional<int> StateOf(const std::string& text) {
    const auto json = engine::ParseJson(text, nullptr);
    if (!json || !json->is_object()) return std::nullopt;
    try {
        const int k = (*json)["cash"].get<int>();
        const bool whole = (*json)["gems"].get<int>() == k % 7 && (*json)["session"].get<int>() == k &&
                           (*json)["playerTaskProgress"].size() == static_cast<std::size_t>(200 + k % 40) &&
                           (*json)["characterStates"].size() == static_cast<std::size_t>(10 + k % 5) &&
                           (*json)["characterStates"]["character_0"]["hair"] == "hair_" + std::to_string(k) &&
                           (*json)["lifeRefillTimestamps"][0].get<double>() == k + 0.25;
        return whole ? std::optional<int>(k) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

[[noreturn]] void AutosaveForever(SaveStateManager& manager, int first, int announceFd) {
    for (int k = first;; ++k) {
        SetState(*Player::instance, manager, k);
        // Announced before the write begins: once k is announced the file may hold k.
        if (::write(announceFd, &k, sizeof k) != sizeof k) ::_exit(3);
        // Waited for, as the quit and pause saves are, so k-1 is on disk before k is announced.
        manager.Save();
        engine::BackgroundWriter::Shared().Flush();
    }
}

// A killed write leaves its temporary file behind. A forked child inherits the
// temporary-name generator of its parent, so the next child would pick the
// same names; a fresh process does not. Clearing them keeps the rounds apart.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("gameState.dat.tmp")) {
            std::filesystem::remove(entry.path());
            ++removed;
        }
    return removed;
}

class SaveCrashTest : public save_test::SaveFixture {};

TEST_F(SaveCrashTest, KilledMidAutosaveLeavesThePreviousOrTheNewState) {
    SaveStateManager* manager = LoadedManager();
    SetState(player(), *manager, 0);
    manager->Save();
    engine::BackgroundWriter::Shared().Flush();
    int inFile = 0;

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 12000);
    int next = 1;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            AutosaveForever(*manager, next, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own";

        std::optional<int> announced;
        int k = 0;
        while (::read(fds[0], &k, sizeof k) == sizeof k) announced = k;
        ::close(fds[0]);
        EXPECT_LE(RemoveLeftoverTemporaries(folder.Path()), 1) << "at most the write that was cut short";

        const std::optional<int> state = StateOf(save_test::ReadFile(SavePath()));
        ASSERT_TRUE(state.has_value()) << "the save is not one whole state after the kill";
        const int previous = announced && *announced > next ? *announced - 1 : inFile;
        if (announced)
            EXPECT_TRUE(*state == *announced || *state == previous)
                << "file holds " << *state << ", announced " << *announced << ", previous " << previous;
        else
            EXPECT_EQ(*state, inFile);
        inFile = *state;
        if (announced) next = *announced + 1;
    }

    // The surviving file loads as a returning player.
    Relaunch();
    LoadedManager();
    EXPECT_EQ(player().inventory.Cash(), inFile);
}

}  // namespace
