#include "data/save/SaveStateManager.h"

#include <cctype>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "data/player/Player.h"
#include "data/save/ApplicationVersion.h"
#include "data/save/SaveState.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES {
    using S = SaveStateManager::SaveState;
    engine::RegisterRecord<S>("SaveStateManager.SaveState")
        .Field("gameVersion", &S::gameVersion)
        .Field("country", &S::country)
        .Field("session", &S::session)
        .Field("cash", &S::cash)
        .Field("lives", &S::lives)
        .Field("stars", &S::stars)
        .Field("gems", &S::gems)
        .Field("currentLocationID", &S::currentLocationID)
        .Field("currentClientID", &S::currentClientID)
        .Field("hasFinishedOnboarding", &S::hasFinishedOnboarding)
        .Field("currentAnalyticsSessionID", &S::currentAnalyticsSessionID)
        .Field("hasAcceptedToS", &S::hasAcceptedToS)
        .Field("lastPlayedMatch3Level", &S::lastPlayedMatch3Level)
        .Field("lastPlayedMatch3LevelState", &S::lastPlayedMatch3LevelState)
        .Field("lastPlayedNaninovelScriptName", &S::lastPlayedNaninovelScriptName)
        .Field("lastPlayedNaninovelStoryState", &S::lastPlayedNaninovelStoryState)
        .Field("playerTaskProgress", &S::playerTaskProgress)
        .Field("unlockedDesignSpots", &S::unlockedDesignSpots)
        .Field("designSpotItemChoices", &S::designSpotItemChoices)
        .Field("clientApparelSpotChoices", &S::clientApparelSpotChoices)
        .Field("characterStates", &S::characterStates)
        .Field("itemsInLocation", &S::itemsInLocation)
        .Field("completedTutorials", &S::completedTutorials)
        .Field("lifeRefillTimestamps", &S::lifeRefillTimestamps);
    engine::RegisterComponent<SaveStateManager>("SaveStateManager");
}

namespace {

Player& ThePlayer() {
    // The game manager step makes the player before the save step runs; a
    // save manager without a player is a broken start-up order.
    if (!Player::instance)
        throw std::logic_error("SaveStateManager needs Player.instance; the game manager has not run");
    return *Player::instance;
}

template <class T>
T TakeOrEmpty(std::optional<T>& value) {
    return value ? std::move(*value) : T{};
}

// Size and modification time: enough to tell the file last written from one
// put in its place or a missing one, without reading it.
SaveStateManager::FileStamp StampOf(const std::string& path) {
    std::error_code error;
    SaveStateManager::FileStamp stamp;
    stamp.size = std::filesystem::file_size(path, error);
    if (error) return {};
    stamp.modified = std::filesystem::last_write_time(path, error);
    if (error) return {};
    stamp.exists = true;
    return stamp;
}

// What "<name>.version-<this>" may carry of a version text read from a file.
std::string FileNamePart(const std::string& text) {
    std::string part;
    for (const char c : text.substr(0, 40))
        part += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_') ? c : '_';
    return part.empty() ? "empty" : part;
}

template <class E>
bool IsMember(E value, E last) {
    const int number = static_cast<int>(value);
    return number >= 0 && number <= static_cast<int>(last);
}

// NOTE: no build writes these values, but a damaged or edited file may hold
// them, and the rest of the game counts on their domain (the lives refill
// schedules one entry per missing life). Each is brought into it with one
// warning naming the key.
void BringIntoDomain(SaveStateManager::SaveState& state, const std::string& path) {
    const auto warn = [&path](const char* key, long long was, const char* read) {
        engine::Log::Warning("Save file {0}: \"{1}\" was {2}, outside what it can be; read as {3}.", path, key, was,
                             read);
    };
    if (state.lives < 0) {
        warn("lives", state.lives, "0");
        state.lives = 0;
    }
    if (state.lastPlayedMatch3Level < 0) {
        warn("lastPlayedMatch3Level", state.lastPlayedMatch3Level, "0");
        state.lastPlayedMatch3Level = 0;
    }
    using LevelState = GameSwitchManager::LevelState;
    if (!IsMember(state.lastPlayedMatch3LevelState, LevelState::WinRewardsClaimed)) {
        warn("lastPlayedMatch3LevelState", static_cast<int>(state.lastPlayedMatch3LevelState), "0 (NotStarted)");
        state.lastPlayedMatch3LevelState = LevelState::NotStarted;
    }
    using StoryState = StoryPlayer::StoryState;
    if (!IsMember(state.lastPlayedNaninovelStoryState, StoryState::IsCompleted)) {
        warn("lastPlayedNaninovelStoryState", static_cast<int>(state.lastPlayedNaninovelStoryState), "0 (JustStarted)");
        state.lastPlayedNaninovelStoryState = StoryState::JustStarted;
    }
    if (state.playerTaskProgress) {
        using TaskState = PlayerTask::TaskState;
        std::optional<int> firstBad;
        for (auto& [task, progress] : *state.playerTaskProgress) {
            if (IsMember(progress, TaskState::Finished)) continue;
            if (!firstBad) firstBad = static_cast<int>(progress);
            progress = TaskState::Ready;
        }
        if (firstBad) warn("playerTaskProgress", *firstBad, "0 (Ready) for every such task");
    }
}

}  // namespace

void SaveStateManager::Awake() {
    instance = engine::Ref<SaveStateManager>(this);
    _isLoaded = false;
    _secondsUntilSave = 0;
}

const std::string& SaveStateManager::gameStatePath() {
    if (_gameStatePath.empty()) _gameStatePath = (engine::Files::PersistentDataPath() / kFileName).string();
    return _gameStatePath;
}

void SaveStateManager::LoadGame() { StartupLoad(); }

// The file is read with a plain whole-file read, so the whole load runs at
// once, as the first segment of a frame-driven task would; nothing is left to
// wait for across frames.
void SaveStateManager::StartupLoad() {
    // A save of this process still on its way is the newest state: let it land.
    engine::BackgroundWriter::Shared().Flush();
    if (engine::Files::Exists(gameStatePath()))
        ReturningPlayerLoad();
    else
        NewPlayerLoad();
    // NOTE: armed before the event so that a throwing handler cannot leave
    // the run without autosaves; no handler can observe the countdown.
    _secondsUntilSave = secondsPerSave;
    loadStateComplete.Invoke();
}

void SaveStateManager::ReturningPlayerLoad() {
    engine::Log::Info("Try Loading Returning Player Save File");
    _isLoaded = false;
    FileLoad(gameStatePath());
}

void SaveStateManager::NewPlayerLoad() {
    _isLoaded = false;
    if (engine::Files::Exists(gameStatePath())) {
        engine::Log::Info("Deleting Old Save File");
        engine::Files::Delete(gameStatePath());
    }
    // NOTE: a file that survived the delete is the one being replaced; reading
    // it again would find the same old version and start this load over
    // without end. It counts as the missing file the read expects.
    if (engine::Files::Exists(gameStatePath()))
        _isLoaded = true;
    else
        FileLoad(gameStatePath());
    SetNewPlayerValues();
}

void SaveStateManager::SetNewPlayerValues() {
    Player& player = ThePlayer();
    session = 1;
    player.lastPlayedMatch3Level = 1;
    player.lastPlayedMatch3LevelState = GameSwitchManager::LevelState::NotStarted;
    player.lastPlayedNaninovelScriptName = player.firstLaunchStory;
    player.lastPlayedNaninovelStoryState = StoryPlayer::StoryState::JustStarted;
}

void SaveStateManager::FileLoad(const std::filesystem::path& path) {
    if (!engine::Files::Exists(path)) {
        // Nothing to read: loaded, with nothing copied.
        _isLoaded = true;
        return;
    }
    const std::optional<std::string> text = engine::Files::ReadAll(path, kMaxSaveBytes);
    if (!text) return KeepUnusableSave(path, "it could not be read");

    std::string parseError;
    const std::optional<engine::Json> json = engine::ParseJson(*text, &parseError);
    if (!json) return KeepUnusableSave(path, "it is not JSON (" + parseError + ")");
    if (!json->is_object()) return KeepUnusableSave(path, "it does not hold a JSON object");
    SaveState state;
    try {
        engine::FromJson(*json, state);
    } catch (const std::exception& e) {
        return KeepUnusableSave(path, std::string("it does not hold a save state (") + e.what() + ")");
    }

    if (state.gameVersion != ApplicationVersion()) {
        engine::Log::Info("Wiping save state to upgrade to new app version.");
        // NOTE: opening a save with another build must not destroy it: a copy
        // named after its version is kept first, and without one nothing is wiped.
        const std::string version = state.gameVersion ? *state.gameVersion : std::string("none");
        std::string error;
        const auto kept =
            engine::Files::KeepAside(path, "version-" + FileNamePart(version), engine::Files::KeepMode::Copy, &error);
        if (!kept)
            return TurnSavingOff(
                path, "it was written by version " + version + " and could not be kept as a backup (" + error + ")");
        engine::Log::Info("Kept the save of version {0} as {1}.", version, kept->string());
        NewPlayerLoad();
        Save();
        return;
    }
    BringIntoDomain(state, path.string());
    CopyIntoPlayer(state);
    engine::Log::Info("Loaded gameState");
}

// NOTE: a save that exists but cannot be used is the player's progress all the
// same; it is moved aside, under a name no other backup has, before the
// new-player state can overwrite it. When even that fails, saving stays off
// for the run so the file is never replaced.
void SaveStateManager::KeepUnusableSave(const std::filesystem::path& path, const std::string& reason) {
    std::string error;
    const auto kept = engine::Files::KeepAside(path, "unusable", engine::Files::KeepMode::Move, &error);
    if (!kept) return TurnSavingOff(path, reason + ") and could not be kept as a backup (" + error);
    engine::Log::Warning("Save file {0} cannot be used ({1}); kept it as {2} and started a new player.", path.string(),
                         reason, kept->string());
    NewPlayerLoad();
}

void SaveStateManager::TurnSavingOff(const std::filesystem::path& path, const std::string& reason) {
    _savingOffReason = "save file " + path.string() + " cannot be used (" + reason + ")";
    engine::Log::Error("Save file {0} cannot be used ({1}); saving is off for this run.", path.string(), reason);
    engine::Application::Get().ReportRunFailure(kRunFailureKey, "saving is off for this run: " + *_savingOffReason);
    _isLoaded = false;
    SetNewPlayerValues();
}

void SaveStateManager::CopyIntoPlayer(SaveState& state) {
    Player& player = ThePlayer();
    Inventory& inventory = player.inventory;
    // NOTE: subscribers see the four currency changes in this order.
    inventory.SetStars(state.stars);
    inventory.SetCash(state.cash);
    inventory.SetLives(state.lives);
    inventory.SetGems(state.gems);
    player.lastPlayedMatch3Level = state.lastPlayedMatch3Level;
    player.lastPlayedMatch3LevelState = state.lastPlayedMatch3LevelState;
    player.lastPlayedNaninovelScriptName = state.lastPlayedNaninovelScriptName;
    player.lastPlayedNaninovelStoryState = state.lastPlayedNaninovelStoryState;
    player.currentLocationID = state.currentLocationID;
    player.currentClientID = state.currentClientID;
    player.playerTaskProgress = TakeOrEmpty(state.playerTaskProgress);
    player.SetUnlockedDesignSpots(TakeOrEmpty(state.unlockedDesignSpots));
    player.SetDesignSpotItemChoices(TakeOrEmpty(state.designSpotItemChoices));
    player.SetClientApparelSpotChoices(TakeOrEmpty(state.clientApparelSpotChoices));
    player.SetCharacterStates(TakeOrEmpty(state.characterStates));
    player.SetItemsInLocation(TakeOrEmpty(state.itemsInLocation));
    player.CompletedTutorials = TakeOrEmpty(state.completedTutorials);
    player.SetLifeRefillTimestamps(TakeOrEmpty(state.lifeRefillTimestamps));
    player.currentAnalyticsSessionID = state.currentAnalyticsSessionID;
    player.hasAcceptedToS = state.hasAcceptedToS;
    country = state.country;
    session = state.session;
    _isLoaded = true;
    hasFinishedOnboarding = state.hasFinishedOnboarding;
}

std::optional<std::string> SaveStateManager::Serialize() {
    Player& player = ThePlayer();
    Inventory& inventory = player.inventory;
    try {
        // Appended in the file's key order, straight from the player's own
        // collections: an autosave copies nothing and looks no key up.
        engine::Json out = engine::Json::object();
        const auto put = [&out](const char* key, const auto& value) {
            engine::AppendMember(out, key, engine::ToJson(value));
        };
        put("gameVersion", ApplicationVersion());
        put("country", country);
        put("session", session);
        put("cash", inventory.Cash());
        put("lives", inventory.Lives());
        put("stars", inventory.Stars());
        put("gems", inventory.Gems());
        put("currentLocationID", player.currentLocationID);
        put("currentClientID", player.currentClientID);
        put("hasFinishedOnboarding", hasFinishedOnboarding);
        put("currentAnalyticsSessionID", player.currentAnalyticsSessionID);
        put("hasAcceptedToS", player.hasAcceptedToS);
        put("lastPlayedMatch3Level", player.lastPlayedMatch3Level);
        put("lastPlayedMatch3LevelState", player.lastPlayedMatch3LevelState);
        put("lastPlayedNaninovelScriptName", player.lastPlayedNaninovelScriptName);
        put("lastPlayedNaninovelStoryState", player.lastPlayedNaninovelStoryState);
        put("playerTaskProgress", player.playerTaskProgress);
        put("unlockedDesignSpots", player.UnlockedDesignSpots());
        put("designSpotItemChoices", player.DesignSpotItemChoices());
        put("clientApparelSpotChoices", player.ClientApparelSpotChoices());
        put("characterStates", player.CharacterStates());
        put("itemsInLocation", player.ItemsInLocation());
        put("completedTutorials", player.CompletedTutorials);
        put("lifeRefillTimestamps", player.LifeRefillTimestamps());
        return engine::DumpCompact(out);
    } catch (const std::exception& e) {
        // Whatever the writer refuses leaves the last good file in place.
        engine::Log::Error("Could not write the save state to {0}: {1}", gameStatePath(), e.what());
        return std::nullopt;
    }
}

void SaveStateManager::Save() {
    if (!_isLoaded) {
        // Once while it lasts, not every second: the autosave keeps asking.
        if (!_refusalLogged) {
            if (_savingOffReason)
                engine::Log::Info("Too early to save! Saving is off for this run: {0}.", *_savingOffReason);
            else
                engine::Log::Info("Too early to save!");
        }
        _refusalLogged = true;
        return;
    }
    _refusalLogged = false;
    std::optional<std::string> text = Serialize();
    if (!text) return;
    // NOTE: the same text is skipped only while the file on disk is still the
    // one last written (or that write is on its way); a save deleted or
    // replaced from outside is written again at the next autosave.
    if (text == _lastWritten && (!_lastWrittenStamp || *_lastWrittenStamp == StampOf(gameStatePath()))) return;
    _lastWritten = text;
    _lastWrittenStamp.reset();
    const std::uint64_t handedOver = ++_writesHandedOver;
    // The replace (temporary file, fsyncs, rename) runs on the writer's thread;
    // the quit and pause notifications wait for it.
    engine::BackgroundWriter::Shared().Write(
        gameStatePath(), std::move(*text),
        [self = engine::Ref<SaveStateManager>(this), handedOver](const engine::WriteResult& result) {
            // Only the newest write tells whether the file holds the state.
            const bool newest = self && self->_writesHandedOver == handedOver;
            if (result.ok) {
                if (newest) self->_lastWrittenStamp = StampOf(self->gameStatePath());
                if (newest) engine::Application::Get().ClearRunFailure(kRunFailureKey);
                return;
            }
            engine::Log::Error("{0}", result.error);
            engine::Application::Get().ReportRunFailure(kRunFailureKey,
                                                        "the last save was not written: " + result.error);
            // Unless a newer text is on its way, the next autosave tries again.
            if (newest) self->_lastWritten.reset();
        });
}

void SaveStateManager::FixedUpdate() {
    if (!(_secondsUntilSave > 0)) return;
    _secondsUntilSave -= static_cast<float>(engine::Time::FixedDeltaTime());
    if (_secondsUntilSave <= 0) {
        Save();
        _secondsUntilSave = secondsPerSave;
    }
}

void SaveStateManager::OnApplicationQuit() { Save(); }

void SaveStateManager::ClearGameState() {
    engine::Log::Info("Clearing Game State");
    // A write still on its way would bring the file back.
    engine::BackgroundWriter::Shared().Flush();
    if (engine::Files::Exists(gameStatePath())) engine::Files::Delete(gameStatePath());
    _lastWritten.reset();
    _isLoaded = false;
    engine::Application::Get().Quit();
}

void SaveStateManager::FinishOnboarding() {
    OnboardingFinished.Invoke();
    hasFinishedOnboarding = true;
}
