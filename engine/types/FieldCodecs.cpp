/*
 * Holds the parts of JSON field reading and writing that need no template: records, numbers,
 * object references, polymorphic type tags, and template and asset references. Readers take the
 * JSON value and a FieldContext, which records the place being read, and report bad content by
 * throwing a ContentError through Fail. Records are walked through their registered field tables,
 * with each field's own setter or getter doing the conversion. References are written as paths
 * unless a RefWriter is installed for the current thread, and ResolveRef turns them back into
 * objects through the context's callbacks.
 */
#include "engine/types/FieldCodecs.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// Null means references are written as paths. Being per thread, a writer installed on one thread
// does not affect writing on another.
thread_local detail::RefWriter* currentRefWriter = nullptr;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts are needed because std::tolower is undefined for negative values, which
               // a plain char can hold for non-ASCII bytes.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

// The type tag is read by PolymorphicTypeOf and names no field, so the unknown-key check has to
// let it through.
bool IsReservedKey(std::string_view key) { return key == "$type"; }

}  // namespace

// Empty parts leave no stray separators. Kind "Scene", file "a.json", object "Root/Child" and
// field "speed" give "Scene a.json: object Root/Child, field speed"; without kind and file only
// the part after the colon remains.
std::string FieldContext::Where() const {
    std::string where = kind;
    if (!file.empty()) where += (where.empty() ? "" : " ") + file;
    std::string parts;
    auto add = [&parts](std::string_view label, const std::string& value) {
        if (value.empty()) return;
        if (!parts.empty()) parts += ", ";
        parts += std::string(label) + " " + value;
    };
    add("object", objectPath);
    add("component", component);
    add("field", field);
    if (where.empty()) return parts;
    return parts.empty() ? where : where + ": " + parts;
}

void FieldContext::Fail(std::string_view what) const {
    const std::string where = Where();
    throw ContentError(where.empty() ? std::string(what) : where + ": " + std::string(what));
}

namespace detail {

// The library answers "number" for integers and floats alike, so the integer readers print the
// value itself when they reject a fraction.
std::string JsonTypeName(const Json& value) { return value.type_name(); }

void FailExpected(const FieldContext& context, std::string_view expected, const Json& got) {
    context.Fail("expected " + std::string(expected) + ", got " + JsonTypeName(got));
}

// An exact match wins over one that differs in case; among the latter the first in file order is
// taken. The pointer goes into `object` and is good only while that lives unchanged. A value that
// is not an object gives null, the same as a missing key.
const Json* FindKey(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    if (auto it = object.find(key); it != object.end()) return &*it;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (EqualsIgnoreCase(it.key(), key)) return &it.value();
    return nullptr;
}

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, so it must be released with std::free and not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Gives the dotted form, so engine::TemplateRef becomes engine.TemplateRef.
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1))
        name.replace(at, 2, ".");
    return name;
}

const TypeInfo& RecordTypeOf(const std::type_info& cppType) {
    if (const TypeInfo* type = TypeRegistry::Find(std::type_index(cppType))) return *type;
    // A logic_error, not a ContentError: the missing registration lies in the program, and
    // handlers for bad content will not catch it.
    throw std::logic_error("Record type " + ReadableTypeName(cppType) + " is not registered");
}

void ReadRecord(const TypeInfo& type, void* instance, const Json& value, FieldContext& context) {
    if (!value.is_object()) FailExpected(context, "object", value);
    // This check runs over all keys before any field is set, so an unknown key fails with the
    // instance still untouched.
    if (context.rejectUnknownKeys) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (IsReservedKey(it.key()) || type.FindField(it.key())) continue;
            context.Fail("unknown field '" + it.key() + "' of " + type.fullName);
        }
    }
    const std::string parent = context.field;
    type.ForEachField(instance, [&](const FieldInfo& field, void* declaring) {
        const Json* item = FindKey(value, field.name);
        if (!item) return;  // missing keys keep their defaults
        // The scope extends the field name for messages while the setter runs. The dot is added
        // only inside another field, giving names like "steps[2].name" but plain "steps" at the
        // top.
        FieldScope scope(context, parent.empty() ? field.name : "." + field.name);
        field.set(declaring, *item, context);
    });
}

// The JSON type keeps insertion order, so keys come out in the order in which ForEachField visits
// the fields.
Json WriteRecord(const TypeInfo& type, const void* instance) {
    Json out = Json::object();
    // ForEachField only reads through the pointer here.
    type.ForEachField(const_cast<void*>(instance),
                      [&](const FieldInfo& field, void* declaring) { out[field.name] = field.get(declaring); });
    return out;
}

std::int64_t ReadSigned(const Json& value, std::int64_t min, std::int64_t max, std::string_view typeName,
                        FieldContext& context) {
    // Must come before the signed test, since is_number_integer is true for unsigned values too.
    // Read as signed, 9223372036854775808 would turn negative instead of failing the range check.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(max))
            context.Fail("value " + value.dump() + " is out of range for " + std::string(typeName));
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < min || number > max)
            context.Fail("value " + value.dump() + " is out of range for " + std::string(typeName));
        return number;
    }
    if (value.is_number_float()) {
        // 3.0 is an integer written by a tool that knows only doubles; 3.5 is not.
        const double number = value.get<double>();
        // NaN fails here because it is unequal to itself. Infinity passes this test and is caught
        // by the range check below.
        if (std::trunc(number) != number) context.Fail("expected integer, got " + value.dump());
        if (number < static_cast<double>(min) || number > static_cast<double>(max))
            context.Fail("value " + value.dump() + " is out of range for " + std::string(typeName));
        return static_cast<std::int64_t>(number);
    }
    FailExpected(context, "integer", value);
}

std::uint64_t ReadUnsigned(const Json& value, std::uint64_t max, std::string_view typeName, FieldContext& context) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > max) context.Fail("value " + value.dump() + " is out of range for " + std::string(typeName));
        return number;
    }
    if (value.is_number_integer())  // a negative number
        context.Fail("value " + value.dump() + " is out of range for " + std::string(typeName));
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::trunc(number) != number) context.Fail("expected integer, got " + value.dump());
        if (number < 0 || number > static_cast<double>(max))
            context.Fail("value " + value.dump() + " is out of range for " + std::string(typeName));
        return static_cast<std::uint64_t>(number);
    }
    FailExpected(context, "integer", value);
}

double ReadNumber(const Json& value, std::string_view typeName, FieldContext& context) {
    if (!value.is_number()) FailExpected(context, "number", value);
    const double number = value.get<double>();
    // The limit applies only when the caller passes exactly "float": 1e39 fails there but is
    // accepted for a double. Infinities are let through.
    if (typeName == "float" && std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max())
        context.Fail("value " + value.dump() + " is out of range for float");
    return number;
}

// Goes through the shortest decimal text that identifies the float, so 0.1f is written as 0.1;
// widening it directly would give 0.10000000149011612. Values that are not finite are returned
// unchanged.
double FloatForJson(float value) {
    if (!std::isfinite(value)) return value;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = value;
    std::from_chars(buffer, written.ptr, widened);
    return widened;
}

float ReadFloatKey(const Json& object, std::string_view key, float fallback, FieldContext& context) {
    const Json* item = FindKey(object, key);
    if (!item) return fallback;
    FieldScope scope(context, "." + std::string(key));
    // Passing "float" makes ReadNumber reject values too large for the narrowing cast.
    return static_cast<float>(ReadNumber(*item, "float", context));
}

// Scopes nest by remembering the writer they replace, so they must end in reverse order of
// creation on the same thread. Only a pointer is stored, so the writer must outlive its scope.
RefWriteScope::RefWriteScope(RefWriter& writer) : _previous(currentRefWriter) { currentRefWriter = &writer; }
RefWriteScope::~RefWriteScope() { currentRefWriter = _previous; }

std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    // Walks up and puts each parent in front, so C under B under A gives "A/B/C".
    for (const SceneObject* parent = object.Parent(); parent; parent = parent->Parent())
        path = parent->Name() + "/" + path;
    return path;
}

Json DescribeRef(const SceneObject& object, const Component* component, bool firstOfType) {
    // An installed writer decides the whole form of the reference, and the path form below is
    // skipped.
    if (currentRefWriter) return currentRefWriter->Describe(object, component, firstOfType);
    Json out = Json::object();
    out["ref"] = PathOf(object);
    // The component type is written only when the object's first component of the type is not the
    // one meant; a reader that finds no "component" key gets a null componentType.
    if (component && !firstOfType) {
        if (const TypeInfo* type = component->Type()) out["component"] = type->fullName;
    }
    return out;
}

// Returns only with `external` or `object` set, since the other outcomes throw. An external target
// has no path and no object, so callers must look at `external` first.
RefTarget ResolveRef(const Json& value, FieldContext& context) {
    if (!value.is_object()) FailExpected(context, "object reference {\"ref\": path}", value);
    RefTarget target;
    // Without a resolver for externals the key is ignored and the value has to carry a "ref".
    if (const Json* external = FindKey(value, "$external"); external && context.resolveExternal) {
        if (!external->is_number_unsigned()) FailExpected(context, "index", *external);
        target.external = context.resolveExternal(external->get<std::size_t>());
        if (!target.external) context.Fail("the referenced object no longer exists");
        return target;
    }
    const Json* path = FindKey(value, "ref");
    if (!path) context.Fail("expected object reference {\"ref\": path}, got object without \"ref\"");
    if (!path->is_string()) FailExpected(context, "string path in \"ref\"", *path);
    target.path = path->get<std::string>();
    if (const Json* component = FindKey(value, "component"); component && !component->is_null()) {
        if (!component->is_string()) FailExpected(context, "type name in \"component\"", *component);
        target.componentType = TypeRegistry::Find(component->get<std::string>());
        if (!target.componentType) context.Fail("unknown component type '" + component->get<std::string>() + "'");
    }
    // A context without a resolver fails the same way as a path that leads nowhere.
    target.object = context.resolveObject ? context.resolveObject(target.path) : nullptr;
    if (!target.object) context.Fail("reference '" + target.path + "' names no object");
    return target;
}

void FailNoComponent(const FieldContext& context, const RefTarget& target, std::string_view typeName) {
    // A type named in the reference is reported in preference to the one the field asks for, as
    // that is what the lookup was narrowed to.
    const std::string what = target.componentType ? target.componentType->fullName : std::string(typeName);
    if (target.external) context.Fail("the referenced object is not a " + std::string(typeName));
    context.Fail("object '" + target.path + "' has no component " + what);
}

const TypeInfo& PolymorphicTypeOf(const Json& value, const TypeInfo& base, FieldContext& context) {
    const Json* tag = FindKey(value, "$type");
    // A missing or null tag selects the base type itself.
    if (!tag || tag->is_null()) return base;
    if (!tag->is_string()) FailExpected(context, "type name in \"$type\"", *tag);
    std::string name = tag->get<std::string>();
    // "Full.Name, Assembly" names the same type.
    if (auto comma = name.find(','); comma != std::string::npos) name = name.substr(0, comma);
    // Cutting at the comma can leave spaces, as in "Game.Piece , Lib", which would make the lookup
    // miss.
    name = Trim(name);
    const TypeInfo* type = TypeRegistry::Find(name);
    if (!type) context.Fail("unknown type '" + name + "'");
    // A registered type is not enough: it must derive from the field's type or be it, or the
    // caller would get an unrelated type for the field.
    if (!type->IsA(base)) context.Fail("type " + type->fullName + " is not a " + base.fullName);
    return *type;
}

}  // namespace detail

void FieldCodec<TemplateRef>::Read(const Json& json, TemplateRef& value, FieldContext& context) {
    if (json.is_null()) {
        value.path.clear();
        return;
    }
    if (!json.is_object()) detail::FailExpected(context, "template reference {\"template\": path}", json);
    const Json* path = detail::FindKey(json, "template");
    // If the key is missing the message reports the type of the whole value, "got object"; if it
    // holds the wrong type, it reports that, such as "got number". `value` is assigned only after
    // the checks, so a failed read leaves it as it was.
    if (!path || !path->is_string()) detail::FailExpected(context, "string path in \"template\"", path ? *path : json);
    value.path = path->get<std::string>();
}

// Follows the same rules as the template reader: null clears the key, and a failed check throws
// before `value` changes.
void FieldCodec<AssetRef>::Read(const Json& json, AssetRef& value, FieldContext& context) {
    if (json.is_null()) {
        value.key.clear();
        return;
    }
    if (!json.is_object()) detail::FailExpected(context, "asset reference {\"asset\": key}", json);
    const Json* key = detail::FindKey(json, "asset");
    if (!key || !key->is_string()) detail::FailExpected(context, "string key in \"asset\"", key ? *key : json);
    value.key = key->get<std::string>();
}

}  // namespace engine
