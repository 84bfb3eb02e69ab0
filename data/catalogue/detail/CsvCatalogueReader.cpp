/*
 * Adapts a map of loaded CSV tables to the reader that BuildCatalogue expects. Each list name
 * becomes an asset address, which finds the table whose rows turn into records.
 */
#include "data/catalogue/detail/CsvCatalogueReader.h"

#include <stdexcept>

#include "data/catalogue/detail/CatalogueBuilder.h"
#include "data/csv/CsvFile.h"

namespace catalogue_detail {

namespace {

// Keeps a reference to the tables, so they must outlive it; BuildFromCsvTables uses it within one
// call.
class CsvTableReader {
public:
    explicit CsvTableReader(const CsvTables& tables) : _tables(tables) {}

    template <class T>
    std::vector<std::shared_ptr<T>> Records(std::string_view list) {
        const std::string address = ObjectInfoManager::AssetAddress(std::string(list));
        auto table = _tables.find(address);
        if (table == _tables.end())
            throw std::out_of_range("The CSV table " + address + " is not among the assets labelled \"csvs\"");
        return table->second->template ReflectToFields<T>();
    }

    std::string Where(std::string_view list, std::size_t index) const {
        // Rows count from 1 with one row before the first record: index 0 is row 2, index 3 is row
        // 5.
        return "CSV " + ObjectInfoManager::AssetAddress(std::string(list)) + " row :" + std::to_string(index + 2);
    }

private:
    const CsvTables& _tables;
};

}  // namespace

void BuildFromCsvTables(const CsvTables& tables, ObjectInfoManager& catalogue) {
    CsvTableReader reader(tables);
    BuildCatalogue(catalogue, reader);
}

}  // namespace catalogue_detail
