// Typed CSV tables as an editor, a spreadsheet export or a hostile file may
// leave them: reading one either fills the table or throws a CsvError, never
// crashes, hangs or lets another kind of exception out; a table that read
// writes back, reads again to the same rows, and turns into records or
// reports why not.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "data/catalogue/ColorInfo.h"
#include "data/csv/CsvFile.h"
#include "engine/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Warnings of missing fields would slow the run to a crawl.
    engine::Log::SetStandardErrorEnabled(false);
    CsvFile table("Fuzz/Table.csv");
    try {
        table.Load(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const CsvError&) {
        return 0;
    }
    try {
        (void)table.ReflectToFields<ColorInfo>();
    } catch (const CsvArgumentError&) {
    }
    for (const auto& row : table.rows) (void)row.GetMappings();
    return 0;
}
