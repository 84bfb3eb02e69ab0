// The asynchronous load of one table by its asset address, kept apart from
// the reader so that the reader has no coroutine in it.
#include "data/csv/CsvFile.h"
#include "engine/assets/Assets.h"

engine::Task<std::unique_ptr<CsvFile>> CsvFile::LoadCsvFile(std::string tablePath) {
    engine::AssetHandle handle = engine::Assets::LoadAsync(tablePath);
    co_await engine::WaitFor(*handle);
    if (handle->Status() != engine::AssetStatus::Succeeded || !handle->Result()) {
        const std::string error = handle->Error();
        engine::Assets::Release(handle);
        throw std::runtime_error("CSV " + tablePath + " could not be loaded: " + error);
    }
    std::unique_ptr<CsvFile> table;
    try {
        table = LoadCsvFile(tablePath, *handle->Result());
    } catch (...) {
        engine::Assets::Release(handle);
        throw;
    }
    engine::Assets::Release(handle);
    co_return table;
}
