// Builds the catalogue from the twenty CSV tables of a label load, by the
// shared build order. Kept apart from the asynchronous load so that it can be
// driven directly and instrumented on its own.
#pragma once

#include <map>
#include <memory>
#include <string>

class CsvFile;
class ObjectInfoManager;

namespace catalogue_detail {

// Tables by asset address (ObjectInfoManager::AssetAddress of their name).
using CsvTables = std::map<std::string, std::unique_ptr<CsvFile>>;

// A table missing from `tables` throws std::out_of_range naming its address;
// the reader's errors pass through. Dictionaries built before a failure stay.
void BuildFromCsvTables(const CsvTables& tables, ObjectInfoManager& catalogue);

}  // namespace catalogue_detail
