// The loader and cache of character art: atlas images and atlas texts, by
// asset name, loaded once from their addresses and shared by every character.
// This is the least the catalogue's preloading needs: it keeps each loaded
// file as it came, and a missing file is a logged line and no result, never
// an error. The character views' own texture handling builds on it.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/tasks/Task.h"

class ResourceManager {
public:
    // Made on first use; lives for the run.
    static ResourceManager& Instance();

    // "Assets/CustomSpine/Assets/SpineCharacters/" followed by the file name.
    static std::string AssetAddressForSpineAssetFile(std::string_view filename);

    // The cached atlas image of `assetName`, loaded from `address` when not
    // cached yet; null after "Could not find texture: <address>." when the
    // load fails.
    engine::Task<const engine::Asset*> LoadSpineTexture(std::string assetName, std::string address);
    // The same for an atlas text; null after "Could not load file: <address>".
    engine::Task<const engine::Asset*> LoadSpineTextAsset(std::string assetName, std::string address);

    const engine::Asset* FindTexture(const std::string& assetName) const;
    const engine::Asset* FindTextAsset(const std::string& assetName) const;

    // Forgets every cached file (tests, and a reset of the engine's content).
    void Clear();

    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

private:
    ResourceManager() = default;

    using Cache = std::map<std::string, engine::AssetHandle, std::less<>>;
    static engine::Task<const engine::Asset*> Load(Cache& cache, std::string assetName, std::string address,
                                                   std::string failure);
    static const engine::Asset* Find(const Cache& cache, const std::string& assetName);

    // The load handles are kept: the cached file lives as long as its handle.
    Cache _textures;
    Cache _textAssets;
};
