/*
 * Loads atlas images and atlas texts through one shared coroutine, Load, which looks in the cache
 * it is given, then loads, waits and stores the handle on success. The two public loaders differ
 * only in the cache and the failure text they pass. The Find methods read the same maps and never
 * start a load.
 */
#include "characters/assets/ResourceManager.h"

#include "engine/log/Log.h"

ResourceManager& ResourceManager::Instance() {
    static ResourceManager instance;
    return instance;
}

std::string ResourceManager::AssetAddressForSpineAssetFile(std::string_view filename) {
    return "Assets/CustomSpine/Assets/SpineCharacters/" + std::string(filename);
}

engine::Task<const engine::Asset*> ResourceManager::LoadSpineTexture(std::string assetName, std::string address) {
    // The message is built first, since `address` is moved away by the next statement.
    std::string failure = "Could not find texture: " + address + ".";
    co_return co_await Load(_textures, std::move(assetName), std::move(address), std::move(failure));
}

engine::Task<const engine::Asset*> ResourceManager::LoadSpineTextAsset(std::string assetName, std::string address) {
    std::string failure = "Could not load file: " + address;
    co_return co_await Load(_textAssets, std::move(assetName), std::move(address), std::move(failure));
}

engine::Task<const engine::Asset*> ResourceManager::Load(Cache& cache, std::string assetName, std::string address,
                                                         std::string failure) {
    if (const engine::Asset* cached = Find(cache, assetName)) co_return cached;
    engine::AssetHandle handle = engine::Assets::LoadAsync(address);
    co_await engine::WaitFor(*handle);
    if (handle->Status() != engine::AssetStatus::Succeeded || !handle->Result()) {
        // A failed load leaves no cache entry, so the next call for this name tries again.
        engine::Log::Error("{0}", failure);
        co_return nullptr;
    }
    // Several characters may load one atlas at once: the first to finish is
    // cached, and a later copy is let go.
    auto [entry, added] = cache.try_emplace(assetName, handle);
    if (!added) engine::Assets::Release(handle);
    // Read through the entry and not `handle`, which may just have been released as the later
    // copy.
    co_return entry->second->Result();
}

const engine::Asset* ResourceManager::Find(const Cache& cache, const std::string& assetName) {
    auto found = cache.find(assetName);
    return found == cache.end() ? nullptr : found->second->Result();
}

const engine::Asset* ResourceManager::FindTexture(const std::string& assetName) const {
    return Find(_textures, assetName);
}

const engine::Asset* ResourceManager::FindTextAsset(const std::string& assetName) const {
    return Find(_textAssets, assetName);
}

void ResourceManager::Clear() {
    // Asset pointers handed out earlier depend on these handles, so callers must drop them before
    // Clear.
    for (auto& [name, handle] : _textures) engine::Assets::Release(handle);
    for (auto& [name, handle] : _textAssets) engine::Assets::Release(handle);
    _textures.clear();
    _textAssets.clear();
}
