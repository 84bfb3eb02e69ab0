#include "data/catalogue/detail/StoryBundleReader.h"

#include <stdexcept>

#include "data/catalogue/detail/CatalogueBuilder.h"
#include "engine/json/Json.h"
#include "engine/types/TypeRegistry.h"

namespace catalogue_detail {

namespace {

// A list longer than this is not a catalogue but a broken or hostile file;
// refusing it keeps a bad bundle from filling memory with records.
constexpr std::size_t MaxRecordsPerList = 100000;

// The twenty lists of the bundle's "infomodels" object, read through the
// records' field tables: exact key first, then ignoring case; unknown keys
// ignored; missing keys keep their defaults; a value of the wrong type fails
// with the list, the record's index and the field.
class StoryBundleReader {
public:
    explicit StoryBundleReader(const engine::Json& infomodels) : _infomodels(infomodels) {
        _context.kind = "Story bundle";
        _context.file = "story_bundle";
    }

    template <class T>
    std::vector<std::shared_ptr<T>> Records(std::string_view list) {
        const engine::Json* items = engine::detail::FindKey(_infomodels, list);
        const std::string where = _context.Where() + ": list \"" + std::string(list) + "\"";
        if (!items || items->is_null()) throw std::runtime_error(where + " is missing");
        if (!items->is_array())
            throw std::runtime_error(where + " must be an array, not " + engine::detail::JsonTypeName(*items));
        if (items->size() > MaxRecordsPerList)
            throw std::runtime_error(where + " holds " + std::to_string(items->size()) + " records, more than the " +
                                     std::to_string(MaxRecordsPerList) + " a list may hold");
        const engine::TypeInfo* type = engine::TypeRegistry::Of<T>();
        if (!type) throw std::logic_error("catalogue record kind of list " + std::string(list) + " is not registered");

        std::vector<std::shared_ptr<T>> records;
        records.reserve(items->size());
        for (std::size_t i = 0; i < items->size(); ++i) {
            _context.field = Position(list, i);
            auto record = std::make_shared<T>();
            engine::detail::ReadRecord(*type, record.get(), (*items)[i], _context);
            records.push_back(std::move(record));
        }
        _context.field.clear();
        return records;
    }

    std::string Where(std::string_view list, std::size_t index) const {
        return _context.Where() + ": field " + Position(list, index);
    }

private:
    static std::string Position(std::string_view list, std::size_t index) {
        return std::string(list) + "[" + std::to_string(index) + "]";
    }

    const engine::Json& _infomodels;
    engine::FieldContext _context;
};

}  // namespace

void ReadStoryBundle(std::string_view text, ObjectInfoManager& catalogue) {
    std::string error;
    const std::optional<engine::Json> bundle = engine::ParseJson(text, &error);
    if (!bundle) throw std::runtime_error("Story bundle story_bundle is not JSON: " + error);
    if (!bundle->is_object()) throw std::runtime_error("Story bundle story_bundle must hold one JSON object");
    const engine::Json* infomodels = engine::detail::FindKey(*bundle, "infomodels");
    if (!infomodels || infomodels->is_null())
        throw std::runtime_error("Story bundle story_bundle has no \"infomodels\" object");
    if (!infomodels->is_object())
        throw std::runtime_error("Story bundle story_bundle: \"infomodels\" must be an object, not " +
                                 engine::detail::JsonTypeName(*infomodels));
    StoryBundleReader reader(*infomodels);
    BuildCatalogue(catalogue, reader);
}

}  // namespace catalogue_detail
