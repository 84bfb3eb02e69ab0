// The addressable loader stand-in. The manifest content/assets.json maps keys
// to files below content/ and gives each key its labels:
//   {"assets": {"Currency Params": {"path": "params/CurrencyParams.json", "labels": ["params"]}}}
// Loads complete at the start of a later frame with a status, their results
// and a handle the caller releases once it has copied what it needs. A key
// that is not in the manifest fails; keys never become file paths.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/events/Event.h"

namespace engine {

enum class AssetStatus { None, Succeeded, Failed };

// One load, by key or by label, shared by the caller and the loader.
class AssetOperation {
public:
    bool IsDone() const { return _status != AssetStatus::None; }
    AssetStatus Status() const { return _status; }
    const std::string& Error() const { return _error; }
    // A key load's asset; null until it succeeded and after release.
    const Asset* Result() const { return _assets.empty() ? nullptr : _assets.front().get(); }
    // A label load's assets in manifest order (those that loaded).
    std::vector<const Asset*> Results() const;
    bool Released() const { return _released; }

    // Raised once when the load is done (either way).
    Event<> Completed;

    // Loader side.
    void AddAsset(std::unique_ptr<Asset> asset) { _assets.push_back(std::move(asset)); }
    void Finish(std::string error);
    void Release();

private:
    AssetStatus _status = AssetStatus::None;
    std::string _error;
    std::vector<std::unique_ptr<Asset>> _assets;
    bool _released = false;
};

// Shared: the caller polls or awaits it, the loader finishes it next frame.
using AssetHandle = std::shared_ptr<AssetOperation>;

class Assets {
public:
    using Completion = std::function<void(const AssetOperation&)>;

    static AssetHandle LoadAsync(const std::string& key, Completion completed = {});
    // Every key with the label; `perAsset` runs for each asset as it loads, then
    // the operation completes (failed when any key failed or no key has the label).
    static AssetHandle LoadByLabelAsync(const std::string& label, std::function<void(const Asset&)> perAsset,
                                        Completion completed = {});
    // Reads one asset within the call: configuration records that scene data
    // names are read by the step that sets them, which cannot wait a frame.
    // Null when the key is unknown or its file cannot be read, the reason in
    // `error`. Honours FailNextLoad like the deferred loads.
    static std::unique_ptr<Asset> LoadNow(const std::string& key, std::string* error = nullptr);
    // Frees the handle's assets; the handle reads as released afterwards.
    static void Release(const AssetHandle& handle);

    static bool HasKey(const std::string& key);
    static std::vector<std::string> KeysWithLabel(const std::string& label);

    // Test hook: the next load of `key` fails.
    static void FailNextLoad(const std::string& key);
    // Forgets the manifest (read again on next use) and the failure hooks.
    static void Reset();
};

}  // namespace engine
