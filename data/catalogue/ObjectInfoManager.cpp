#include "data/catalogue/ObjectInfoManager.h"

#include <chrono>
#include <exception>

#include "data/catalogue/detail/CsvCatalogueReader.h"
#include "data/catalogue/detail/StoryBundleReader.h"
#include "data/csv/CsvFile.h"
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

engine::Task<void> ObjectInfoManager::InitializeInfoModels() {
    if (infoLoaded) co_return;
    const auto start = std::chrono::steady_clock::now();

    catalogue_detail::CsvTables csvNameToCsvFiles;
    std::exception_ptr firstError;
    engine::AssetHandle handle = engine::Assets::LoadByLabelAsync("csvs", [&](const engine::Asset& asset) {
        // NOTE: runs inside the label load, while this frame waits below.
        if (firstError) return;
        try {
            std::string address = AssetAddress(asset.Name());
            auto table = CsvFile::LoadCsvFile(address, asset);
            csvNameToCsvFiles.insert_or_assign(std::move(address), std::move(table));
        } catch (...) {
            firstError = std::current_exception();
        }
    });
    // Should this task be abandoned while it waits, the released load never
    // runs the callback above, whose references point into this frame.
    struct ReleaseOnExit {
        engine::AssetHandle handle;
        ~ReleaseOnExit() { engine::Assets::Release(handle); }
    } releaseOnExit{handle};
    co_await engine::WaitFor(*handle);
    const std::string labelError = handle->Status() == engine::AssetStatus::Succeeded ? "" : handle->Error();
    if (firstError) std::rethrow_exception(firstError);
    if (!labelError.empty())
        throw std::runtime_error("The CSV tables labelled \"csvs\" could not be loaded: " + labelError);

    catalogue_detail::BuildFromCsvTables(csvNameToCsvFiles, *this);
    // Only the records stay; on a failure the guard lets the assets go.
    engine::Assets::Release(handle);
    infoLoaded = true;
    loadTime = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string ObjectInfoManager::AssetAddress(const std::string& fileNameWithExtension) {
    return "Assets/com.halvorn.spine/SampleAssets/CSVs/" + fileNameWithExtension;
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
