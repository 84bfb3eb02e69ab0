// Keeps the player's progress on the device in "gameState.dat": restores
// Player::instance from it at start-up (or sets up a new player), wipes a file
// written by another version of the game, then rewrites the whole file about
// once per second of fixed-step time and once more at quit. Nobody asks it to
// save; the autosave writes whatever Player holds. It also keeps the launch
// counter, the onboarding flag and a country text, saved with the player.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/events/Event.h"

class SaveStateManager : public engine::Component {
public:
    struct SaveState;  // data/save/SaveState.h
    using LoadStateCompletionHandler = std::function<void()>;
    using OnboardingHandler = std::function<void()>;

    static constexpr float secondsPerSave = 1.0f;
    static constexpr const char* kFileName = "gameState.dat";
    // A save larger than this is no save of this game: it counts as unusable.
    static constexpr std::uintmax_t kMaxSaveBytes = 4u << 20;
    // What a headless run reports when the last save was not written.
    static constexpr const char* kRunFailureKey = "save";

    struct FileStamp {
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified{};
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };

    // Set when a manager is created; read by the meta-game tutorials and the debug menu.
    static inline engine::Ref<SaveStateManager> instance;
    // Raised once the start-up load has finished, for a new or a returning player.
    engine::Event<> loadStateComplete;
    // Raised by FinishOnboarding before the flag changes, so handlers still see it false.
    static inline engine::Event<> OnboardingFinished;

    // Nothing in the game sets it; it is read from the file and written back.
    std::optional<std::string> country;
    std::int32_t session = 0;
    bool hasFinishedOnboarding = false;

    void Awake() override;
    void FixedUpdate() override;
    void OnApplicationQuit() override;

    // Starts the start-up load; called once by LoadGameStateStartupStep after
    // it has subscribed to loadStateComplete.
    void LoadGame();
    // True once a load attempt has finished; false again after ClearGameState.
    bool isLoaded() const { return _isLoaded; }
    void Save();
    // Deletes the file and quits; the quit-time save is refused, so the next
    // launch starts as a new player.
    void ClearGameState();
    void RegisterSession() { session += 1; }
    bool isFirstSession() const { return session == 1; }
    void FinishOnboarding();
    bool shouldShowOnboardingBehavior() const { return !hasFinishedOnboarding; }
    const std::string& gameStatePath();

private:
    void StartupLoad();
    void ReturningPlayerLoad();
    void NewPlayerLoad();
    void SetNewPlayerValues();
    void FileLoad(const std::filesystem::path& path);
    void KeepUnusableSave(const std::filesystem::path& path, const std::string& reason);
    void TurnSavingOff(const std::filesystem::path& path, const std::string& reason);
    void CopyIntoPlayer(SaveState& state);
    std::optional<std::string> Serialize();

    bool _isLoaded = false;
    float _secondsUntilSave = 0;
    std::string _gameStatePath;
    // The text of the last write handed over (and not known to have failed);
    // an autosave of the same text is skipped.
    std::optional<std::string> _lastWritten;
    std::uint64_t _writesHandedOver = 0;
    // The file as the newest write left it; empty while that write is on its way.
    std::optional<FileStamp> _lastWrittenStamp;
    // Why saving is off for the run, when a save could neither be used nor kept.
    std::optional<std::string> _savingOffReason;
    bool _refusalLogged = false;  // "Too early to save!" once while saves are refused
};
