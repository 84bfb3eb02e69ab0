/*
 * Reads CSV text into typed rows and writes typed rows back, both through one table that gives
 * each column type its parser, its writer and its empty value. Load settles the names, then the
 * types, then converts the rows, since each stage relies on the column count and parsers fixed
 * before it. ParseEntry and UnparseEntry use the same table for single cells, and Save builds on
 * UnparseEntry. Rows find columns through a pointer to their table, so it must outlive them.
 */
#include "data/csv/CsvFile.h"

#include <fmt/format.h>

#include <charconv>
#include <exception>
#include <fstream>
#include <map>

#include "data/csv/detail/CsvSplit.h"
#include "engine/assets/Asset.h"
#include "engine/device/NumberCulture.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"

namespace {

using Value = CsvFile::Value;

// What one column type needs. Load and Parse test for an empty cell first and copy `empty` instead
// of calling `parse`, so a parser need not handle empty text.
struct ParserAndUnparser {
    // Handed the raw, non-empty cell.
    Value (*parse)(std::string_view entry, const engine::NumberCulture& device);
    std::string (*unparse)(const Value& value);
    Value empty;
};

template <class T>
std::string NumberText(const Value& value) {
    const T* number = std::get_if<T>(&value);
    if (!number) return {};
    // Shortest text that reads back to the same number, with the invariant culture.
    char buffer[64];
    // Without a format argument to_chars picks the shortest form, so the float 0.1 gives 0.1. It
    // writes no terminating zero, hence the string is cut at `end`; a double needs at most 24
    // characters.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, *number).ptr;
    return std::string(buffer, end);
}

std::string StringText(const Value& value) {
    const std::string* text = std::get_if<std::string>(&value);
    return text ? CsvFile::Escape(*text) : std::string();
}

// Escapes the joined text as a whole, not item by item: the items a and b,c become a|b,c, then one
// pair of quotes goes around it.
std::string ArrayText(const Value& value) {
    const auto* items = std::get_if<std::vector<std::string>>(&value);
    if (!items) return {};
    std::string joined;
    for (std::size_t i = 0; i < items->size(); ++i) {
        if (i) joined += '|';
        joined += (*items)[i];
    }
    return CsvFile::Escape(joined);
}

std::string BoolText(const Value& value) {
    const bool* flag = std::get_if<bool>(&value);
    return flag ? (*flag ? "True" : "False") : std::string();
}

// parserAndUnparserForCsvColumnType: filled once, on first use; names compare exactly.
const std::map<std::string, ParserAndUnparser, std::less<>>& Parsers() {
    // A static local is initialised once even when several threads arrive together. Nothing
    // changes the map afterwards, so the pointers FindParser hands out stay valid while the map
    // lives.
    static const std::map<std::string, ParserAndUnparser, std::less<>> parsers = [] {
        std::map<std::string, ParserAndUnparser, std::less<>> table;
        const ParserAndUnparser boolean{
            [](std::string_view e, const engine::NumberCulture&) -> Value { return engine::ParseBool(e); }, BoolText,
            Value(false)};
        const ParserAndUnparser int32{[](std::string_view e, const engine::NumberCulture& device) -> Value {
                                          return engine::ParseInt32(e, device);
                                      },
                                      NumberText<std::int32_t>, Value(std::int32_t{0})};
        const ParserAndUnparser int64{[](std::string_view e, const engine::NumberCulture& device) -> Value {
                                          return engine::ParseInt64(e, device);
                                      },
                                      NumberText<std::int64_t>, Value(std::int64_t{0})};
        // Ignores the device culture, unlike `double`, so a float cell reads alike on each device.
        const ParserAndUnparser float32{[](std::string_view e, const engine::NumberCulture&) -> Value {
                                            return engine::ParseFloat(e, engine::NumberCulture::Invariant());
                                        },
                                        NumberText<float>, Value(0.0f)};
        const ParserAndUnparser float64{[](std::string_view e, const engine::NumberCulture& device) -> Value {
                                            return engine::ParseDouble(e, device);
                                        },
                                        NumberText<double>, Value(0.0)};
        const ParserAndUnparser text{
            [](std::string_view e, const engine::NumberCulture&) -> Value { return CsvFile::Unescape(e); }, StringText,
            Value(std::string())};
        const ParserAndUnparser array{
            [](std::string_view e, const engine::NumberCulture&) -> Value { return csv_detail::SplitAtBars(e); },
            ArrayText, Value(std::vector<std::string>())};
        const ParserAndUnparser map{[](std::string_view, const engine::NumberCulture&) -> Value { return {}; },
                                    [](const Value&) { return std::string(); }, Value()};
        // Two spellings may share one parser. columnNameAndTypes keeps the spelling read, so Save
        // writes Integer back as Integer.
        table.emplace("bool", boolean);
        table.emplace("int", int32);
        table.emplace("Integer", int32);
        table.emplace("long", int64);
        table.emplace("float", float32);
        table.emplace("Float", float32);
        table.emplace("double", float64);
        table.emplace("string", text);
        table.emplace("String", text);
        table.emplace("Array<String>", array);
        table.emplace("Map<String:String>", map);
        return table;
    }();
    return parsers;
}

const ParserAndUnparser* FindParser(std::string_view type) {
    const auto& parsers = Parsers();
    auto found = parsers.find(type);
    return found == parsers.end() ? nullptr : &found->second;
}

}  // namespace

CsvFile::CsvFile(std::string tablePath)
    : fileName(std::filesystem::path(tablePath).stem().string()), path(std::move(tablePath)) {}

CsvFile::Value& CsvFile::Row::operator[](const std::string& columnName) {
    return entries.at(static_cast<std::size_t>(csvFile->indexForColumnName.at(columnName)));
}

const CsvFile::Value& CsvFile::Row::operator[](const std::string& columnName) const {
    return entries.at(static_cast<std::size_t>(csvFile->indexForColumnName.at(columnName)));
}

engine::OrderedMap<std::string, CsvFile::Value> CsvFile::Row::GetMappings() const {
    engine::OrderedMap<std::string, Value> mappings;
    for (const auto& [name, index] : csvFile->indexForColumnName)
        mappings.insert_or_assign(name, entries.at(static_cast<std::size_t>(index)));
    return mappings;
}

std::unique_ptr<CsvFile> CsvFile::LoadCsvFile(std::string tablePath, const engine::Asset& textAsset) {
    auto table = std::make_unique<CsvFile>(std::move(tablePath));
    table->Load(textAsset);
    return table;
}

void CsvFile::Load(const engine::Asset& textAsset) { Load(std::string_view(textAsset.Text())); }

// Replaces the table's contents. Text with fewer than two lines throws before anything is cleared,
// so the old contents stay; a later error leaves what was read up to it.
void CsvFile::Load(std::string_view text) {
    const std::string where = "CSV " + path;
    // One snapshot of the device's culture for the whole table.
    const engine::NumberCulture device = engine::NumberCulture::Device();

    std::vector<std::string_view> lines;
    csv_detail::SplitLines(text, lines);
    if (lines.size() < 2) throw CsvError(where + " missing column-name or column-type rows!");

    indexForColumnName.clear();
    columnNameAndTypes.clear();
    rows.clear();

    std::vector<std::string_view> names;
    csv_detail::SplitCells(lines[0], names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) throw CsvError(fmt::format("{} column-name {} is empty!", where, i));
        // try_emplace leaves an existing entry alone and reports false, which is how a repeated
        // name is caught. Column numbers count from 0, in the messages as well.
        if (!indexForColumnName.try_emplace(std::string(names[i]), static_cast<int>(i)).second)
            throw CsvError(fmt::format("{} column-name {} {} is used by an earlier column!", where, i, names[i]));
    }

    std::vector<std::string_view> typeCells;
    csv_detail::SplitCells(lines[1], typeCells);
    // The loops below index names, parsers and cells with one column number, so unequal lengths
    // must stop here.
    if (typeCells.size() != names.size()) throw CsvError(where + " column-type row is the wrong length!");

    std::vector<const ParserAndUnparser*> parsers;
    for (std::size_t j = 0; j < typeCells.size(); ++j) {
        std::string type = Unescape(typeCells[j]);
        const ParserAndUnparser* parser = FindParser(type);
        if (!parser)
            throw CsvError(fmt::format("{} column {} name {} type {} unrecognized!", where, j, names[j], type));
        // Looked up once per column, so the rows need no search by type name.
        parsers.push_back(parser);
        columnNameAndTypes.emplace_back(std::string(names[j]), std::move(type));
    }

    std::vector<std::string_view> cells;
    for (std::size_t k = 2; k < lines.size(); ++k) {
        if (lines[k].empty()) continue;
        csv_detail::SplitCells(lines[k], cells);
        if (cells.size() != names.size()) throw CsvError(fmt::format("{} row :{} is the wrong length!", where, k));
        std::vector<Value> values;
        values.reserve(cells.size());
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // Tests the raw cell: a cell of two quotes is not empty and goes to the parser, which
            // for a string column also yields empty text.
            if (cells[c].empty()) {
                values.push_back(parsers[c]->empty);
                continue;
            }
            try {
                values.push_back(parsers[c]->parse(cells[c], device));
            } catch (const std::exception&) {
                // Must run inside the catch block, where the parser's own exception is still there
                // to be nested.
                std::throw_with_nested(
                    CsvError(fmt::format("{} row :{} column {} name {} type {} value {} couldn't be parsed!", where, k,
                                         c, columnNameAndTypes[c].first, columnNameAndTypes[c].second, cells[c])));
            }
        }
        rows.emplace_back(*this, std::move(values));
    }
}

std::vector<std::string> CsvFile::ReadAllLines(const engine::Asset& textAsset) {
    return ReadAllLines(textAsset.Text());
}

std::vector<std::string> CsvFile::ReadAllLines(std::string_view text) {
    std::vector<std::string_view> lines;
    csv_detail::SplitLines(text, lines);
    return {lines.begin(), lines.end()};
}

std::vector<std::string> CsvFile::WriteSafeReadAllLines(const std::filesystem::path& filePath) {
    // A plain read-only open takes no lock here, so writers and readers go on.
    const auto text = engine::Files::ReadAll(filePath);
    if (!text) throw std::runtime_error("Could not read " + filePath.string());
    return ReadAllLines(*text);
}

CsvFile::Value CsvFile::ParseEntry(const std::string& csvColumnType, std::string_view entry) {
    return Parse(csvColumnType, entry, engine::NumberCulture::Device());
}

// The type is checked before the entry, so an unknown type throws even for an empty entry. The
// name must match exactly; quotes around it are not removed here.
CsvFile::Value CsvFile::Parse(const std::string& csvColumnType, std::string_view entry,
                              const engine::NumberCulture& device) {
    const ParserAndUnparser* parser = FindParser(csvColumnType);
    if (!parser)
        throw CsvNotImplementedError("Couldn't convert entry " + std::string(entry) + " of csv-column-type \"" +
                                     csvColumnType + "\"");
    if (entry.empty()) return parser->empty;
    return parser->parse(entry, device);
}

// A value that doesn't fit the type is not an error: a string value 5 written as int gives empty
// text.
std::string CsvFile::UnparseEntry(const std::string& csvColumnType, const Value& value) {
    const ParserAndUnparser* parser = FindParser(csvColumnType);
    if (!parser)
        throw CsvNotImplementedError("Couldn't un-convert object " + ValueText(value) + " of csv-column-type \"" +
                                     csvColumnType + "\"");
    return parser->unparse(value);
}

// Doubles each quote, then wraps the text if it holds a comma, quote or line break: a"b becomes
// "a""b", while plain text comes back unchanged.
std::string CsvFile::Escape(std::string_view s) {
    std::string escaped;
    escaped.reserve(s.size() + 2);
    for (char c : s) {
        escaped += c;
        if (c == '"') escaped += '"';
    }
    if (s.find_first_of(CHARACTERS_THAT_MUST_BE_QUOTED) != std::string_view::npos)
        escaped = std::string(QUOTE) + escaped + std::string(QUOTE);
    return escaped;
}

// Text not wrapped in quotes comes back as it is. The length test matters for a lone quote, which
// is both first and last character.
std::string CsvFile::Unescape(std::string_view s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::string(s);
    const std::string_view inner = s.substr(1, s.size() - 2);
    std::string unescaped;
    unescaped.reserve(inner.size());
    for (std::size_t i = 0; i < inner.size(); ++i) {
        unescaped += inner[i];
        // Skips the second quote of a pair: a""b gives a"b. A single quote inside is kept.
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
    }
    return unescaped;
}

std::string CsvFile::ValueText(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return "(null)";
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, std::vector<std::string>>) {
                std::string joined;
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (i) joined += '|';
                    joined += v[i];
                }
                return joined;
            } else {
                return NumberText<V>(Value(v));
            }
        },
        value);
}

// The names stand in the order of the variant's alternatives, as index() picks them: a double is
// alternative 5, the sixth name. ReflectRows compares them with field types, so the spelling
// matters.
std::string CsvFile::ValueTypeName(const Value& value) {
    static const char* const names[] = {"(null)", "boolean", "int32", "int64", "float", "double", "string", "string[]"};
    return names[value.index()];
}

// Builds the whole text first and writes it in one call, so an UnparseEntry that throws for an
// unknown type leaves the file untouched.
void CsvFile::Save(const std::filesystem::path& filePath) const {
    std::string text;
    auto joined = [](const auto& items, auto&& textOf) {
        std::string line;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) line += ',';
            line += textOf(items[i]);
        }
        return line;
    };
    text += joined(columnNameAndTypes, [](const auto& column) { return column.first; }) + "\n";
    text += joined(columnNameAndTypes, [](const auto& column) { return column.second; }) + "\n";
    for (const Row& row : rows) {
        std::string line;
        // Both limits are needed because rows and columns are public and may differ in length:
        // surplus entries have no type to be written by, and a short row gives fewer cells.
        for (std::size_t c = 0; c < row.entries.size() && c < columnNameAndTypes.size(); ++c) {
            if (c) line += ',';
            line += UnparseEntry(columnNameAndTypes[c].second, row.entries[c]);
        }
        text += line + "\n";
    }
    if (!engine::Files::WriteAtomic(filePath, text)) throw std::runtime_error("Could not write " + filePath.string());
}
