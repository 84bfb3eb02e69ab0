// The FieldCodec specialisations. Each gives TypeName() for messages, Write()
// to JSON and Read() from JSON; Read fails through FieldContext::Fail with
// "expected <type>, got <json type>" so the loader can name file, object and
// field. The primary template is the record codec: any class type that is not
// matched below is read and written through its registered field table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/types/TypeRegistry.h"

#if __has_include("engine/core/OrderedMap.h")
#include "engine/core/OrderedMap.h"
#define ENGINE_HAS_ORDERED_MAP 1
#endif
#if __has_include("engine/core/OrderedSet.h")
#include "engine/core/OrderedSet.h"
#define ENGINE_HAS_ORDERED_SET 1
#endif

namespace engine {

namespace detail {

// "null", "boolean", "number", "string", "array", "object".
std::string JsonTypeName(const Json& value);
[[noreturn]] void FailExpected(const FieldContext& context, std::string_view expected, const Json& got);
// Exact key first, then case-insensitive; null when absent.
const Json* FindKey(const Json& object, std::string_view key);
// C++ type name without "engine::"-style noise, "::" shown as ".".
std::string ReadableTypeName(const std::type_info& type);

// Appends to context.field for the duration of a nested read, so a message
// names "steps[2].name" rather than "steps".
class FieldScope {
public:
    FieldScope(FieldContext& context, std::string_view suffix) : _context(context), _saved(context.field) {
        _context.field += suffix;
    }
    ~FieldScope() { _context.field = std::move(_saved); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    FieldContext& _context;
    std::string _saved;
};

// Records through their field tables. `instance` points at an object of `type`.
void ReadRecord(const TypeInfo& type, void* instance, const Json& value, FieldContext& context);
Json WriteRecord(const TypeInfo& type, const void* instance);
const TypeInfo& RecordTypeOf(const std::type_info& cppType);  // throws std::logic_error when unregistered

std::int64_t ReadSigned(const Json& value, std::int64_t min, std::int64_t max, std::string_view typeName,
                        FieldContext& context);
std::uint64_t ReadUnsigned(const Json& value, std::uint64_t max, std::string_view typeName, FieldContext& context);
double ReadNumber(const Json& value, std::string_view typeName, FieldContext& context);
// The double nearest to the float's shortest decimal form, so 0.1f is written 0.1.
double FloatForJson(float value);
float ReadFloatKey(const Json& object, std::string_view key, float fallback, FieldContext& context);

// References. A write scope (cloning) may describe targets differently; without
// one a target is written {"ref": "Root/Child"} from its topmost ancestor.
class RefWriter {
public:
    virtual ~RefWriter() = default;
    // `component` is the referenced component (null for an object reference);
    // `firstOfType` tells that looking it up by type on `object` finds it.
    virtual Json Describe(const SceneObject& object, const Component* component, bool firstOfType) = 0;
};
class RefWriteScope {
public:
    explicit RefWriteScope(RefWriter& writer);
    ~RefWriteScope();
    RefWriteScope(const RefWriteScope&) = delete;
    RefWriteScope& operator=(const RefWriteScope&) = delete;

private:
    RefWriter* _previous;
};
std::string PathOf(const SceneObject& object);  // "Root/Child/Leaf"
Json DescribeRef(const SceneObject& object, const Component* component, bool firstOfType);

struct RefTarget {
    SceneObject* object = nullptr;
    Object* external = nullptr;
    const TypeInfo* componentType = nullptr;  // named by "component", when given
    std::string path;
};
// Fails when the value is not a reference or names nothing.
RefTarget ResolveRef(const Json& value, FieldContext& context);
[[noreturn]] void FailNoComponent(const FieldContext& context, const RefTarget& target, std::string_view typeName);

// The registered type of a polymorphic record, from "$type" ("Full.Name" or
// "Full.Name, Assembly"); fails when unknown or not a `base`.
const TypeInfo& PolymorphicTypeOf(const Json& value, const TypeInfo& base, FieldContext& context);

template <class T>
std::string RefTargetName() {
    if (const TypeInfo* type = TypeRegistry::Of<T>()) return type->fullName;
    if constexpr (std::is_same_v<T, SceneObject>) return "SceneObject";
    return ReadableTypeName(typeid(T));
}

}  // namespace detail

// --- Records (the primary template) -------------------------------------------

template <class T, class Enable>
struct FieldCodec {
    static_assert(std::is_class_v<T>, "no FieldCodec for this field type");
    static std::string TypeName() {
        const TypeInfo* type = TypeRegistry::Of<T>();
        return type ? type->fullName : detail::ReadableTypeName(typeid(T));
    }
    static Json Write(const T& value) { return detail::WriteRecord(detail::RecordTypeOf(typeid(T)), &value); }
    static void Read(const Json& json, T& value, FieldContext& context) {
        detail::ReadRecord(detail::RecordTypeOf(typeid(T)), &value, json, context);
    }
};

// --- Scalars ---------------------------------------------------------------

template <>
struct FieldCodec<bool> {
    static std::string TypeName() { return "boolean"; }
    static Json Write(bool value) { return value; }
    static void Read(const Json& json, bool& value, FieldContext& context) {
        if (!json.is_boolean()) detail::FailExpected(context, "boolean", json);
        value = json.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string TypeName() {
        return std::string(std::is_signed_v<T> ? "int" : "uint") + std::to_string(sizeof(T) * 8);
    }
    static Json Write(T value) { return value; }
    static void Read(const Json& json, T& value, FieldContext& context) {
        if constexpr (std::is_signed_v<T>)
            value = static_cast<T>(detail::ReadSigned(json, std::numeric_limits<T>::min(),
                                                      std::numeric_limits<T>::max(), TypeName(), context));
        else
            value = static_cast<T>(detail::ReadUnsigned(json, std::numeric_limits<T>::max(), TypeName(), context));
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string TypeName() { return std::is_same_v<T, float> ? "float" : "double"; }
    static Json Write(T value) {
        if constexpr (std::is_same_v<T, float>)
            return detail::FloatForJson(value);
        else
            return static_cast<double>(value);
    }
    static void Read(const Json& json, T& value, FieldContext& context) {
        value = static_cast<T>(detail::ReadNumber(json, TypeName(), context));
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Underlying = std::underlying_type_t<T>;
    static std::string TypeName() { return detail::ReadableTypeName(typeid(T)); }
    static Json Write(T value) { return static_cast<Underlying>(value); }
    static void Read(const Json& json, T& value, FieldContext& context) {
        Underlying number{};
        FieldCodec<Underlying>::Read(json, number, context);
        value = static_cast<T>(number);
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string TypeName() { return "string"; }
    static Json Write(const std::string& value) { return value; }
    // Null reads as empty text; a field that must tell absent from empty is an optional.
    static void Read(const Json& json, std::string& value, FieldContext& context) {
        if (json.is_null()) {
            value.clear();
            return;
        }
        if (!json.is_string()) detail::FailExpected(context, "string", json);
        value = json.get<std::string>();
    }
};

// --- Wrappers and containers -----------------------------------------------

template <class T>
struct FieldCodec<std::optional<T>> {
    static std::string TypeName() { return FieldCodec<T>::TypeName() + "?"; }
    static Json Write(const std::optional<T>& value) { return value ? FieldCodec<T>::Write(*value) : Json(nullptr); }
    static void Read(const Json& json, std::optional<T>& value, FieldContext& context) {
        if (json.is_null()) {
            value.reset();
            return;
        }
        T read{};
        FieldCodec<T>::Read(json, read, context);
        value = std::move(read);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string TypeName() { return FieldCodec<T>::TypeName() + "[]"; }
    static Json Write(const std::vector<T>& values) {
        Json out = Json::array();
        for (const auto& value : values) out.push_back(FieldCodec<T>::Write(value));
        return out;
    }
    // A list read replaces the whole list (never appends to the defaults).
    static void Read(const Json& json, std::vector<T>& values, FieldContext& context) {
        if (json.is_null()) {
            values.clear();
            return;
        }
        if (!json.is_array()) detail::FailExpected(context, "array", json);
        std::vector<T> read;
        read.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            detail::FieldScope scope(context, "[" + std::to_string(i) + "]");
            T element{};
            FieldCodec<T>::Read(json[i], element, context);
            read.push_back(std::move(element));
        }
        values = std::move(read);
    }
};

namespace detail {
template <class Map>
struct StringMapCodec {
    using Value = typename Map::mapped_type;
    static std::string TypeName() { return "map<string, " + FieldCodec<Value>::TypeName() + ">"; }
    static Json Write(const Map& map) {
        // Keys of a map are unique: appended without a lookup (ordered_json's
        // own insert searches linearly, which made large maps quadratic).
        Json out = Json::object();
        auto& members = out.get_ref<Json::object_t&>();
        members.reserve(map.size());
        for (const auto& [key, value] : map) members.emplace_back(key, FieldCodec<Value>::Write(value));
        return out;
    }
    static void Read(const Json& json, Map& map, FieldContext& context) {
        if (json.is_null()) {
            map.clear();
            return;
        }
        if (!json.is_object()) FailExpected(context, "object", json);
        Map read;
        for (const auto& [key, item] : json.items()) {
            FieldScope scope(context, "[\"" + key + "\"]");
            Value value{};
            FieldCodec<Value>::Read(item, value, context);
            read[key] = std::move(value);
        }
        map = std::move(read);
    }
};

template <class Set, class Key>
struct SetCodec {
    static std::string TypeName() { return "set<" + FieldCodec<Key>::TypeName() + ">"; }
    static Json Write(const Set& set) {
        Json out = Json::array();
        for (const auto& key : set) out.push_back(FieldCodec<Key>::Write(key));
        return out;
    }
    static void Read(const Json& json, Set& set, FieldContext& context) {
        if (json.is_null()) {
            set.clear();
            return;
        }
        if (!json.is_array()) FailExpected(context, "array", json);
        Set read;
        for (std::size_t i = 0; i < json.size(); ++i) {
            FieldScope scope(context, "[" + std::to_string(i) + "]");
            Key key{};
            FieldCodec<Key>::Read(json[i], key, context);
            read.insert(std::move(key));
        }
        set = std::move(read);
    }
};
}  // namespace detail

template <class V>
struct FieldCodec<std::map<std::string, V>> : detail::StringMapCodec<std::map<std::string, V>> {};

#ifdef ENGINE_HAS_ORDERED_MAP
template <class V>
struct FieldCodec<OrderedMap<std::string, V>> : detail::StringMapCodec<OrderedMap<std::string, V>> {};
#endif
#ifdef ENGINE_HAS_ORDERED_SET
template <class K>
struct FieldCodec<OrderedSet<K>> : detail::SetCodec<OrderedSet<K>, K> {};
#endif

// A polymorphic record: {"$type": "Full.Name", ...fields}; null is empty. Lists
// of them are std::vector<std::unique_ptr<Base>> through the vector codec.
template <class B>
struct FieldCodec<std::unique_ptr<B>> {
    static_assert(std::has_virtual_destructor_v<B>, "polymorphic records need a virtual destructor");
    static std::string TypeName() { return FieldCodec<B>::TypeName(); }
    static Json Write(const std::unique_ptr<B>& value) {
        if (!value) return nullptr;
        const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(*value)));
        if (!type) throw std::logic_error("Unregistered record type " + detail::ReadableTypeName(typeid(*value)));
        Json out = Json::object();
        out["$type"] = type->fullName;
        Json fields = detail::WriteRecord(*type, dynamic_cast<const void*>(value.get()));
        for (auto& [key, field] : fields.items()) out[key] = std::move(field);
        return out;
    }
    static void Read(const Json& json, std::unique_ptr<B>& value, FieldContext& context) {
        if (json.is_null()) {
            value.reset();
            return;
        }
        if (!json.is_object()) detail::FailExpected(context, "object", json);
        const TypeInfo& base = detail::RecordTypeOf(typeid(B));
        const TypeInfo& type = detail::PolymorphicTypeOf(json, base, context);
        if (!type.createRecord) context.Fail("type " + type.fullName + " cannot be created");
        void* created = type.createRecord();
        // Owned by the unique_ptr before any field is read, so a failed read frees it.
        std::unique_ptr<B> read(static_cast<B*>(type.Upcast(created, base)));
        detail::ReadRecord(type, created, json, context);
        value = std::move(read);
    }
};

// --- Math types --------------------------------------------------------------

template <>
struct FieldCodec<Vector2> {
    static std::string TypeName() { return "Vector2"; }
    static Json Write(const Vector2& v) {
        return Json{{"x", detail::FloatForJson(v.x)}, {"y", detail::FloatForJson(v.y)}};
    }
    static void Read(const Json& json, Vector2& v, FieldContext& context) {
        if (!json.is_object()) detail::FailExpected(context, "object {x, y}", json);
        v.x = detail::ReadFloatKey(json, "x", v.x, context);
        v.y = detail::ReadFloatKey(json, "y", v.y, context);
    }
};

template <>
struct FieldCodec<Vector3> {
    static std::string TypeName() { return "Vector3"; }
    static Json Write(const Vector3& v) {
        return Json{
            {"x", detail::FloatForJson(v.x)}, {"y", detail::FloatForJson(v.y)}, {"z", detail::FloatForJson(v.z)}};
    }
    static void Read(const Json& json, Vector3& v, FieldContext& context) {
        if (!json.is_object()) detail::FailExpected(context, "object {x, y, z}", json);
        v.x = detail::ReadFloatKey(json, "x", v.x, context);
        v.y = detail::ReadFloatKey(json, "y", v.y, context);
        v.z = detail::ReadFloatKey(json, "z", v.z, context);
    }
};

template <>
struct FieldCodec<Color> {
    static std::string TypeName() { return "Color"; }
    static Json Write(const Color& c) {
        return Json{{"r", detail::FloatForJson(c.r)},
                    {"g", detail::FloatForJson(c.g)},
                    {"b", detail::FloatForJson(c.b)},
                    {"a", detail::FloatForJson(c.a)}};
    }
    static void Read(const Json& json, Color& c, FieldContext& context) {
        if (!json.is_object()) detail::FailExpected(context, "object {r, g, b, a}", json);
        c.r = detail::ReadFloatKey(json, "r", c.r, context);
        c.g = detail::ReadFloatKey(json, "g", c.g, context);
        c.b = detail::ReadFloatKey(json, "b", c.b, context);
        c.a = detail::ReadFloatKey(json, "a", c.a, context);
    }
};

// --- References --------------------------------------------------------------

// Ref<SceneObject> is the object at the path; Ref to a component or interface is
// the first component of that type on it, or the one named by "component".
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string TypeName() { return "Ref<" + detail::RefTargetName<T>() + ">"; }
    static Json Write(const Ref<T>& ref) {
        T* target = ref.Get();
        if (!target) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return detail::DescribeRef(*target, nullptr, true);
        } else {
            auto* component = dynamic_cast<Component*>(target);
            if (!component) return nullptr;
            SceneObject& owner = component->GetObject();
            const bool first = owner.template GetComponent<T>() == target;
            return detail::DescribeRef(owner, component, first);
        }
    }
    static void Read(const Json& json, Ref<T>& ref, FieldContext& context) {
        if (json.is_null()) {
            ref = nullptr;
            return;
        }
        detail::RefTarget target = detail::ResolveRef(json, context);
        if (target.external) {
            T* cast = dynamic_cast<T*>(target.external);
            if (!cast) detail::FailNoComponent(context, target, detail::RefTargetName<T>());
            ref = Ref<T>(cast);
            return;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            ref = Ref<T>(target.object);
        } else {
            for (Component* component : target.object->LiveComponents()) {
                if (target.componentType && !target.componentType->isInstance(component)) continue;
                if (T* cast = dynamic_cast<T*>(component)) {
                    ref = Ref<T>(cast);
                    return;
                }
            }
            detail::FailNoComponent(context, target, detail::RefTargetName<T>());
        }
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static std::string TypeName() { return "TemplateRef"; }
    static Json Write(const TemplateRef& value) {
        return value.path.empty() ? Json(nullptr) : Json{{"template", value.path}};
    }
    static void Read(const Json& json, TemplateRef& value, FieldContext& context);
};

template <>
struct FieldCodec<AssetRef> {
    static std::string TypeName() { return "AssetRef"; }
    static Json Write(const AssetRef& value) { return value.key.empty() ? Json(nullptr) : Json{{"asset", value.key}}; }
    static void Read(const Json& json, AssetRef& value, FieldContext& context);
};

}  // namespace engine
