/*
 * Loads the files that assets.json lists, by key or by label. The manifest is read at the first
 * lookup and kept in one process-wide state until Reset. The asynchronous loads return their
 * handle at once and do the work in a next-frame task, which reads the files, gives the assets to
 * the handle and then completes it. LoadNow reads within the call and hands the asset to its
 * caller. Both ways pass through ReadEntry, which is also where a failure requested by
 * FailNextLoad takes effect.
 */
#include "engine/assets/Assets.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/scene/ContentPaths.h"
#include "engine/scene/detail/NextFrame.h"

namespace engine {

namespace {

struct Entry {
    std::string key;
    std::string path;  // relative to content/
    std::vector<std::string> labels;
};

struct State {
    bool manifestRead = false;
    std::vector<Entry> entries;  // manifest order
    // A multiset, so requests add up: queueing a key twice makes its next two reads fail.
    std::multiset<std::string> failNext;
};

State& TheState() {
    static State state;
    return state;
}

void ReadManifest(State& state) {
    // Set before anything can fail, so a missing or broken manifest is reported once and then
    // counts as empty until Reset.
    state.manifestRead = true;
    state.entries.clear();
    const auto file = ContentPaths::Root() / "assets.json";
    const std::string label = ContentPaths::Display(file);
    auto text = Files::ReadAll(file);
    if (!text) {
        Log::Warning("Asset manifest {0} not found; no assets can be loaded", label);
        return;
    }
    std::string error;
    auto json = ParseJson(*text, &error);
    const Json* assets = json ? detail::FindKey(*json, "assets") : nullptr;
    if (!assets || !assets->is_object()) {
        Log::Error("Asset manifest {0} is not valid: {1}", label, json ? "expected {\"assets\": {...}}" : error);
        return;
    }
    for (const auto& [key, item] : assets->items()) {
        const Json* path = detail::FindKey(item, "path");
        // A bad entry is logged and left out while the others still load; a path must pass IsSafe
        // before it is joined to the content root.
        if (!path || !path->is_string() || !ContentPaths::IsSafe(path->get<std::string>())) {
            Log::Error("Asset manifest {0}: asset '{1}' has no valid \"path\"", label, key);
            continue;
        }
        Entry entry{key, path->get<std::string>(), {}};
        // Labels are optional: a missing or non-array value gives none, and items that are not
        // strings are skipped without a log line.
        if (const Json* labels = detail::FindKey(item, "labels"); labels && labels->is_array())
            for (const auto& one : *labels)
                if (one.is_string()) entry.labels.push_back(one.get<std::string>());
        state.entries.push_back(std::move(entry));
    }
}

State& Manifest() {
    State& state = TheState();
    if (!state.manifestRead) ReadManifest(state);
    return state;
}

// The pointer leads into the manifest's own vector, so it must not be kept across a Reset.
const Entry* FindEntry(const std::string& key) {
    for (const auto& entry : Manifest().entries)
        if (entry.key == key) return &entry;
    return nullptr;
}

std::string UnknownKey(const std::string& key) { return "Asset key '" + key + "' is not in the asset manifest."; }

// Reads one entry's file; the reason on failure.
std::unique_ptr<Asset> ReadEntry(const Entry& entry, std::string& error) {
    auto& failNext = TheState().failNext;
    if (auto forced = failNext.find(entry.key); forced != failNext.end()) {
        // Erasing by iterator uses up one request; erasing by key would drop all those queued for
        // this asset.
        failNext.erase(forced);
        error = "Asset '" + entry.key + "' failed to load (forced failure)";
        return nullptr;
    }
    const auto file = ContentPaths::Root() / entry.path;
    auto text = Files::ReadAll(file);
    if (!text) {
        error = "Asset '" + entry.key + "': file " + ContentPaths::Display(file) + " not found";
        return nullptr;
    }
    return std::make_unique<Asset>(entry.key, file, std::move(*text));
}

// The status is settled before anyone is told, so listeners see the final result. Completed's
// subscribers run first, then the callback passed to the load call.
void Complete(const AssetHandle& operation, std::string error, const Assets::Completion& completed) {
    if (!error.empty()) Log::Error("{0}", error);
    operation->Finish(std::move(error));
    operation->Completed.Invoke();
    if (completed) completed(*operation);
}

}  // namespace

std::vector<const Asset*> AssetOperation::Results() const {
    std::vector<const Asset*> out;
    for (const auto& asset : _assets) out.push_back(asset.get());
    return out;
}

void AssetOperation::Finish(std::string error) {
    _error = std::move(error);
    // The error text alone decides the outcome, so a failure must carry a non-empty one.
    _status = _error.empty() ? AssetStatus::Succeeded : AssetStatus::Failed;
}

// Ends the life of the assets held here, so pointers taken from Results must not be used
// afterwards.
void AssetOperation::Release() {
    _assets.clear();
    _released = true;
}

AssetHandle Assets::LoadAsync(const std::string& key, Completion completed) {
    auto operation = std::make_shared<AssetOperation>();
    detail::RunNextFrame([operation, key, completed = std::move(completed)] {
        // Released before its turn came: no file is read, and neither the event nor the callback
        // fires.
        if (operation->Released()) return;
        const Entry* entry = FindEntry(key);
        if (!entry) return Complete(operation, UnknownKey(key), completed);
        std::string error;
        auto asset = ReadEntry(*entry, error);
        if (asset) operation->AddAsset(std::move(asset));
        Complete(operation, error, completed);
    });
    return operation;
}

AssetHandle Assets::LoadByLabelAsync(const std::string& label, std::function<void(const Asset&)> perAsset,
                                     Completion completed) {
    auto operation = std::make_shared<AssetOperation>();
    detail::RunNextFrame([operation, label, perAsset = std::move(perAsset), completed = std::move(completed)] {
        if (operation->Released()) return;
        std::vector<Entry> matching;  // copied: a callback may reset the manifest
        for (const auto& entry : Manifest().entries)
            if (std::find(entry.labels.begin(), entry.labels.end(), label) != entry.labels.end())
                matching.push_back(entry);
        if (matching.empty())
            return Complete(operation, "Asset label '" + label + "' is not in the asset manifest.", completed);
        std::string errors;
        for (const auto& entry : matching) {
            std::string error;
            auto asset = ReadEntry(entry, error);
            if (!asset) {
                // One failed file does not stop the rest. If one of three fails, the operation
                // ends as Failed but still holds the other two; several reasons are joined with ";
                // ".
                errors += (errors.empty() ? "" : "; ") + error;
                continue;
            }
            // Taken before the move empties the pointer; the asset itself stays where it is.
            const Asset& loaded = *asset;
            operation->AddAsset(std::move(asset));
            if (perAsset) {
                // An exception from the callback is logged and the loop goes on. It is not added
                // to errors, so the operation can still succeed.
                try {
                    perAsset(loaded);
                } catch (...) {
                    Log::CaughtException(Log::Format("Exception in the callback for asset '{0}': {1}", entry.key,
                                                     DescribeException(std::current_exception())),
                                         std::current_exception());
                }
            }
        }
        Complete(operation, errors, completed);
    });
    return operation;
}

// Returns null on failure, with the reason going only to the caller; unlike the asynchronous
// loads, nothing here logs it.
std::unique_ptr<Asset> Assets::LoadNow(const std::string& key, std::string* error) {
    std::string reason;
    std::unique_ptr<Asset> asset;
    if (const Entry* entry = FindEntry(key))
        asset = ReadEntry(*entry, reason);
    else
        reason = UnknownKey(key);
    // Written on success too, which clears any text left from an earlier call.
    if (error) *error = reason;
    return asset;
}

void Assets::Release(const AssetHandle& handle) {
    if (handle) handle->Release();
}

bool Assets::HasKey(const std::string& key) { return FindEntry(key) != nullptr; }

// Keys come in manifest order; an unknown label gives an empty list, whereas LoadByLabelAsync
// treats it as an error.
std::vector<std::string> Assets::KeysWithLabel(const std::string& label) {
    std::vector<std::string> keys;
    for (const auto& entry : Manifest().entries)
        if (std::find(entry.labels.begin(), entry.labels.end(), label) != entry.labels.end()) keys.push_back(entry.key);
    return keys;
}

// The key is not checked. One that the manifest lacks fails at lookup, before ReadEntry, so its
// request stays queued.
void Assets::FailNextLoad(const std::string& key) { TheState().failNext.insert(key); }

// Drops queued failures along with the manifest, which the next lookup reads from disk again.
// Assets already loaded belong to their operations or callers and are unaffected.
void Assets::Reset() { TheState() = State{}; }

}  // namespace engine
