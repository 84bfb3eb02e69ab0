// A typed CSV table: the first line names the columns, the second gives each
// column's type, and every further line is a row whose cells are converted
// to their column's type when the table is read. ReflectToFields turns rows
// into records by matching column names to the record type's fields (its
// field table in the type registry). The catalogue's CSV loader reads its
// twenty tables this way; Save writes a table back.
//
// Column types: "bool"; "int" and "Integer" (32-bit) and "long" (64-bit),
// read with the device's number culture; "float" and "Float" (32-bit), always
// with the invariant culture; "double", with the device's culture; "string"
// and "String" (unescaped); "Array<String>" (split at "|", quotes kept);
// "Map<String:String>" (accepted, reads as no value). An empty cell is the
// type's empty value. Every defect of a table throws; nothing is skipped but
// empty lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/tasks/Task.h"
#include "engine/types/TypeRegistry.h"

namespace engine {
class Asset;
struct NumberCulture;
}  // namespace engine

// A table that cannot be read: the message starts with "CSV " and the table's path.
class CsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A column type no parser knows, asked of ParseEntry or UnparseEntry.
class CsvNotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A cell whose value cannot go into the record field of its column's name.
class CsvArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class CsvFile {
public:
    // No value (monostate) comes only from "Map<String:String>" columns.
    using Value = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                               std::vector<std::string>>;

    class Row {
    public:
        Row(const CsvFile& owner, std::vector<Value> values) : csvFile(&owner), entries(std::move(values)) {}

        // The value of a column; a name that is no column throws std::out_of_range.
        Value& operator[](const std::string& columnName);
        const Value& operator[](const std::string& columnName) const;
        // Column name to value, in column order.
        engine::OrderedMap<std::string, Value> GetMappings() const;

        const CsvFile* csvFile;
        std::vector<Value> entries;
    };

    static constexpr std::string_view QUOTE = "\"";
    static constexpr std::string_view ESCAPED_QUOTE = "\"\"";
    // A line break of either kind is quoted too, so that a saved cell reads back whole.
    static constexpr std::string_view CHARACTERS_THAT_MUST_BE_QUOTED = ",\"\n\r";

    std::string fileName;  // the path's file name without directory and extension
    std::string path;      // as given; named in every message of the reader
    engine::OrderedMap<std::string, int> indexForColumnName;
    std::vector<std::pair<std::string, std::string>> columnNameAndTypes;
    std::vector<Row> rows;

    explicit CsvFile(std::string tablePath);
    // Rows point back at their table, so a table stays where it was made.
    CsvFile(const CsvFile&) = delete;
    CsvFile& operator=(const CsvFile&) = delete;

    // A new table for `tablePath`, read from the asset's text.
    static std::unique_ptr<CsvFile> LoadCsvFile(std::string tablePath, const engine::Asset& textAsset);
    // Loads the text asset at address `tablePath`, reads it and releases the
    // asset; a failed load or a bad table faults the task.
    static engine::Task<std::unique_ptr<CsvFile>> LoadCsvFile(std::string tablePath);

    void Load(const engine::Asset& textAsset);
    void Load(std::string_view text);

    static std::vector<std::string> ReadAllLines(const engine::Asset& textAsset);
    static std::vector<std::string> ReadAllLines(std::string_view text);
    // The lines of a file read without locking it against other readers and writers.
    static std::vector<std::string> WriteSafeReadAllLines(const std::filesystem::path& filePath);

    // Throw CsvNotImplementedError for a type no parser knows.
    static Value ParseEntry(const std::string& csvColumnType, std::string_view entry);
    static std::string UnparseEntry(const std::string& csvColumnType, const Value& value);

    static std::string Escape(std::string_view s);
    static std::string Unescape(std::string_view s);

    // One new T per row, in row order, each field set from the column of its
    // name. Fields without a column keep their defaults (one warning names
    // them); a value the field cannot take throws CsvArgumentError.
    template <class T>
    std::vector<std::shared_ptr<T>> ReflectToFields() const {
        const engine::TypeInfo* type = engine::TypeRegistry::Of<T>();
        if (!type) throw std::logic_error("ReflectToFields needs a registered record type");
        std::vector<std::shared_ptr<T>> records;
        records.reserve(rows.size());
        ReflectRows(*type, [&records]() -> void* {
            records.push_back(std::make_shared<T>());
            return records.back().get();
        });
        return records;
    }

    // Writes the table to `filePath`, replacing the file.
    void Save(const std::filesystem::path& filePath) const;

    // The text of a value as messages give it ("(null)" for no value), and
    // the name of its type as the field tables name types.
    static std::string ValueText(const Value& value);
    static std::string ValueTypeName(const Value& value);

private:
    void ReflectRows(const engine::TypeInfo& type, const std::function<void*()>& newRecord) const;
    static Value Parse(const std::string& csvColumnType, std::string_view entry, const engine::NumberCulture& device);
};
