#include "data/catalogue/ObjectInfoManager.h"

#include <chrono>
#include <exception>

#include "data/catalogue/detail/StoryBundleReader.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

ObjectInfoManager& ObjectInfoManager::Instance() {
    // Made on the first request and never replaced for the rest of the run.
    static ObjectInfoManager instance;
    return instance;
}

engine::Task<void> ObjectInfoManager::InitializeFromStoryBundle() {
    if (infoLoaded) co_return;
    const auto start = std::chrono::steady_clock::now();

    engine::AssetHandle handle;
    std::string failure;
    try {
        handle = engine::Assets::LoadAsync("story_bundle");
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (handle) {
        co_await engine::WaitFor(*handle);
        if (handle->Status() == engine::AssetStatus::Succeeded && handle->Result()) {
            // Parsed in one pass; only the records stay once the text is let go.
            try {
                LoadStoryBundleText(handle->Result()->Text());
            } catch (...) {
                engine::Assets::Release(handle);
                throw;
            }
            engine::Assets::Release(handle);
            loadTime = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            co_return;
        }
        failure = handle->Error();
        engine::Assets::Release(handle);
    }
    engine::Log::Error("Story bundle load failed{0}", failure);
}

void ObjectInfoManager::LoadStoryBundleText(std::string_view text) {
    if (infoLoaded) return;
    catalogue_detail::ReadStoryBundle(text, *this);
    infoLoaded = true;
}

void ObjectInfoManager::Reset() {
    // Assignment field by field: the instance itself is never replaced.
    loadTime = 0.0;
    infoLoaded = false;
    _behaviorInfos = {};
    _apparelTypeInfos = {};
    _bodyPartInfos = {};
    _clothingInfos = {};
    _clothingColorInfos = {};
    _eyebrowsInfos = {};
    _eyebrowsColorInfos = {};
    _faceInfos = {};
    _faceEyesInfos = {};
    _faceEyesColorInfos = {};
    _faceMouthInfos = {};
    _faceMouthColorInfos = {};
    _hairInfos = {};
    _hairColorInfos = {};
    _noseInfos = {};
    _bodyInfos = {};
    _bodyColorInfos = {};
    _characterInfos = {};
    _characterInfosByName = {};
    _outfitInfos = {};
    _outfitInfosByName = {};
    _animationInfos = {};
}
