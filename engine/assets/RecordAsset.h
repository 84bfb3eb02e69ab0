// Configuration assets: JSON records (build configuration, player start
// values) that scene data names as {"asset": "key"}. A RecordAssetRef<T>
// field keeps the key; Get() reads the file through the manifest within the
// call and keeps the record for the rest of the run, so every holder of the
// same asset sees one shared, mutable record, as with any loaded asset.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Assets.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/types/FieldCodec.h"

namespace engine {

class RecordAssets {
public:
    // The record of type T in the asset `key`, read once per file; null (with
    // an error line naming the key and the reason) when it cannot be read.
    template <class T>
    static T* Get(const std::string& key);

private:
    template <class T>
    static std::map<std::filesystem::path, std::unique_ptr<T>>& Cache() {
        // NOTE: never emptied; holders keep raw pointers for the whole run.
        static std::map<std::filesystem::path, std::unique_ptr<T>> cache;
        return cache;
    }
};

template <class T>
struct RecordAssetRef {
    AssetRef asset;

    bool Empty() const { return asset.Empty(); }
    T* Get() const {
        if (asset.Empty()) {
            Log::Error("No {0} asset is set.", FieldCodec<T>::TypeName());
            return nullptr;
        }
        return RecordAssets::Get<T>(asset.key);
    }
    friend bool operator==(const RecordAssetRef&, const RecordAssetRef&) = default;
};

template <class T>
T* RecordAssets::Get(const std::string& key) {
    std::string error;
    std::unique_ptr<Asset> file = Assets::LoadNow(key, &error);
    if (!file) {
        Log::Error("Cannot read the {0} asset '{1}': {2}", FieldCodec<T>::TypeName(), key, error);
        return nullptr;
    }
    auto& cache = Cache<T>();
    if (auto found = cache.find(file->File()); found != cache.end()) return found->second.get();
    const Json* json = file->GetJson();
    if (!json) return nullptr;  // GetJson named the file and the parse error
    auto record = std::make_unique<T>();
    FieldContext context;
    context.file = file->File().string();
    if (!TryFromJson(*json, *record, &error, &context)) {
        Log::Error("Cannot read the {0} asset '{1}': {2}", FieldCodec<T>::TypeName(), key, error);
        return nullptr;
    }
    return cache.emplace(file->File(), std::move(record)).first->second.get();
}

template <class T>
struct FieldCodec<RecordAssetRef<T>> {
    static std::string TypeName() { return "asset of " + FieldCodec<T>::TypeName(); }
    static Json Write(const RecordAssetRef<T>& value) { return FieldCodec<AssetRef>::Write(value.asset); }
    static void Read(const Json& json, RecordAssetRef<T>& value, FieldContext& context) {
        FieldCodec<AssetRef>::Read(json, value.asset, context);
    }
};

}  // namespace engine
