// How one C++ field type is written to and read from JSON. Specialisations
// cover bool, integers, floating point (doubles round-trip), std::string,
// std::optional<T> (null as absent), enums (as their numbers), std::vector<T>,
// engine::OrderedMap / OrderedSet, the math types, Ref<T> to objects or
// components ({"ref": "path/from/root"}, resolved through the context),
// TemplateRef ({"template": "templates/..."}), AssetRef ({"asset": "key"}) and
// registered record types (JSON objects through their field tables).
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;
class Object;
class SceneObject;

// Bad content: the file, the object path and the field name, and what was wrong.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a field reader may need beyond the value: where it is (for messages) and
// how to resolve references to other objects of the same file.
struct FieldContext {
    std::string file;        // content file being read, "" for in-memory data
    std::string objectPath;  // "Root/Child" of the object whose field is read
    std::string field;       // field being read ("steps[2].name" inside lists and records)
    // Resolves "path/from/root" within the file being read; null when absent.
    std::function<SceneObject*(std::string_view path)> resolveObject;

    std::string kind;       // "Scene", "Template", ... leads the message when set
    std::string component;  // full type name of the component whose field is read
    // Scene and template files reject keys that name no field; records read
    // through FromJson ignore them.
    bool rejectUnknownKeys = false;
    // Cloning: targets outside the copied tree travel as {"$external": n}.
    std::function<Object*(std::size_t index)> resolveExternal;

    // "<kind> <file>: object <path>, component <type>, field <field>", the parts that are set.
    std::string Where() const;

    [[noreturn]] void Fail(std::string_view what) const;  // throws ContentError naming file, path, field
};

template <class T, class Enable = void>
struct FieldCodec;  // specialised in engine/types/FieldCodecs.h

}  // namespace engine

#include "engine/types/FieldCodecs.h"
