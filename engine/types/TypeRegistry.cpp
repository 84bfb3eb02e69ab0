/*
 * Keeps one process-wide table of type descriptions, found by full name or by C++ type, and
 * answers questions about a type by walking its chain of base links. Add joins a type to its base
 * whichever of the two is registered first, and shares one mutex with both lookups. The walks take
 * no lock, so they count on the links and field lists being complete by then. Field access pairs a
 * field with the address of the subobject that declares it.
 */
#include "engine/types/TypeRegistry.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

struct Registry {
    std::mutex mutex;
    // Entries never move once added: TypeInfo pointers are kept by builders and bases.
    std::vector<std::unique_ptr<TypeInfo>> entries;
    // The transparent comparator lets a string_view be looked up without building a std::string.
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

// Function-local so registrations from other translation units' static
// initialisers find it constructed.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Root base first, this type last.
std::vector<const TypeInfo*> ChainOf(const TypeInfo& type) {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &type; t; t = t->base) chain.push_back(t);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

}  // namespace

namespace detail {
std::string ShortNameOf(std::string_view fullName) {
    // "Engine.UI.Keyframe" gives "Keyframe"; a name without a dot is returned whole.
    const auto dot = fullName.rfind('.');
    return std::string(dot == std::string_view::npos ? fullName : fullName.substr(dot + 1));
}
}  // namespace detail

const TypeInfo* TypeRegistry::Find(std::string_view fullName) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.byName.find(fullName);
    return it == registry.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index cppType) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.byType.find(cppType);
    return it == registry.byType.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // A name or C++ type that is already known wins: `info` is dropped and the caller gets the
    // existing entry.
    if (auto it = registry.byName.find(info.fullName); it != registry.byName.end()) return *it->second;
    if (auto it = registry.byType.find(info.cppType); it != registry.byType.end()) return *it->second;

    auto entry = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* added = entry.get();
    // MakeTypeInfo looked for the base before this lock was taken, so it is tried again here; void
    // means no base. The map is read directly because Find would lock the same mutex again.
    if (!added->base && added->baseType != std::type_index(typeid(void))) {
        if (auto it = registry.byType.find(added->baseType); it != registry.byType.end()) added->base = it->second;
    }
    // Types registered before this one that named it as their base.
    for (auto& other : registry.entries)
        if (!other->base && other->baseType == added->cppType) other->base = added;
    registry.byName.emplace(added->fullName, added);
    registry.byType.emplace(added->cppType, added);
    registry.entries.push_back(std::move(entry));
    return *added;
}

// The pointers lead into each type's `fields` vector, so adding a field later can leave them
// dangling.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> all;
    for (const TypeInfo* t : ChainOf(*this))
        for (const auto& field : t->fields) all.push_back(&field);
    return all;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    const auto all = AllFields();
    // The exact pass covers the whole chain first, so an exact match in a derived type beats a
    // case-insensitive one in its base.
    for (const FieldInfo* field : all)
        if (field->name == name) return field;
    for (const FieldInfo* field : all)
        if (EqualsIgnoreCase(field->name, name)) return field;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

void* TypeInfo::Upcast(void* instance, const TypeInfo& ancestor) const {
    const TypeInfo* t = this;
    while (instance && t && t != &ancestor) {
        // Each toBase climbs one level and may shift the address, so the pointer and `t` must move
        // together.
        instance = t->toBase ? t->toBase(instance) : nullptr;
        t = t->base;
    }
    return t == &ancestor ? instance : nullptr;
}

void TypeInfo::ForEachField(void* instance, const std::function<void(const FieldInfo&, void* declaring)>& visit) const {
    for (const TypeInfo* t : ChainOf(*this)) {
        void* declaring = Upcast(instance, *t);
        for (const auto& field : t->fields) visit(field, declaring);
    }
}

std::pair<const FieldInfo*, void*> TypeInfo::LocateField(void* instance, std::string_view name) const {
    const FieldInfo* field = FindField(name);
    if (!field) return {nullptr, nullptr};
    // Compares addresses, not names, because a base and a derived type may both declare a field of
    // the same name.
    for (const TypeInfo* t : ChainOf(*this))
        for (const auto& own : t->fields)
            if (&own == field) return {field, Upcast(instance, *t)};
    return {nullptr, nullptr};
}

}  // namespace engine
