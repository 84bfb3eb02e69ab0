// ReflectToFields: rows into records through the record type's field table.
#include <fmt/format.h>

#include <exception>

#include "data/csv/CsvFile.h"
#include "engine/log/Log.h"

namespace {

// The value as JSON for the field's setter, when the field can take it.
// Types must match as the field tables name them; no value clears an
// optional field and gives any other its default.
std::optional<engine::Json> Assignable(const CsvFile::Value& value, const std::string& fieldType) {
    // A trailing "?" marks a field that may be null: string? is compared as string.
    const bool optional = fieldType.ends_with("?");
    const std::string plain = optional ? fieldType.substr(0, fieldType.size() - 1) : fieldType;
    if (std::holds_alternative<std::monostate>(value)) {
        if (optional) return engine::Json(nullptr);
        if (plain == "boolean") return engine::Json(false);
        if (plain == "int32" || plain == "int64") return engine::Json(0);
        if (plain == "float" || plain == "double") return engine::Json(0.0);
        if (plain == "string") return engine::Json("");
        if (plain == "string[]") return engine::Json::array();
        // No default is known here for other field types, so the caller reports the value as not
        // assignable.
        return std::nullopt;
    }
    // Types are not widened: an int32 value is refused for an int64 field, and a float value for a
    // double field.
    if (CsvFile::ValueTypeName(value) != plain) return std::nullopt;
    return std::visit(
        [](const auto& v) -> engine::Json {
            using V = std::decay_t<decltype(v)>;
            // No value has already returned above; the branch is here because visit must compile
            // for each alternative.
            if constexpr (std::is_same_v<V, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<V, float>)
                return static_cast<double>(v);
            else
                return v;
        },
        value);
}

}  // namespace

// Matches fields to columns once, before the rows, then makes one record per row and fills it.
// `newRecord` hides the record type: the caller owns the record and this code only borrows its
// address. Columns without a field are ignored silently.
void CsvFile::ReflectRows(const engine::TypeInfo& type, const std::function<void*()>& newRecord) const {
    struct Filled {
        std::size_t column;
        const engine::FieldInfo* field;
    };
    std::vector<Filled> filled;
    std::string missing;
    for (const engine::FieldInfo* field : type.AllFields()) {
        auto column = indexForColumnName.find(field->name);
        if (column == indexForColumnName.end()) {
            if (!missing.empty()) missing += ", ";
            missing += field->name;
            continue;
        }
        filled.push_back({static_cast<std::size_t>(column->second), field});
    }
    // Raised once for the whole table, even when it has no rows.
    if (!missing.empty())
        engine::Log::Warning("CSV {0} populating {1} is missing fields: {2}", fileName, type.shortName, missing);

    engine::FieldContext context;
    context.kind = "CSV";
    context.file = path;
    for (std::size_t j = 0; j < rows.size(); ++j) {
        void* record = newRecord();
        for (const Filled& one : filled) {
            const Value& value = rows[j].entries.at(one.column);
            const auto& [name, columnType] = columnNameAndTypes.at(one.column);
            const std::optional<engine::Json> json = Assignable(value, one.field->typeName);
            if (!json) {
                // The row number j + 2 allows for the two heading lines, so the first row is 2, as
                // in Load, which also counts any empty lines it skipped.
                const std::string message = fmt::format(
                    "CSV {} column \"{}\" of csv-column-type \"{}\" row :{} value [{}] of type {} isn't assignable to "
                    "field \"{}.{}\" of type {}",
                    fileName, name, columnType, j + 2, ValueText(value), ValueTypeName(value), type.fullName,
                    one.field->name, one.field->typeName);
                // Thrown and caught at once to give throw_with_nested a current exception, so the
                // cause travels inside the CsvArgumentError.
                try {
                    throw std::invalid_argument("A value of type " + ValueTypeName(value) +
                                                " cannot be converted to type " + one.field->typeName + ".");
                } catch (const std::invalid_argument&) {
                    std::throw_with_nested(CsvArgumentError(message));
                }
            }
            // The setter is given the `declaring` address that LocateField returns, not the
            // record's own.
            const auto [field, declaring] = type.LocateField(record, one.field->name);
            context.field = one.field->name;
            field->set(declaring, *json, context);
        }
    }
}
