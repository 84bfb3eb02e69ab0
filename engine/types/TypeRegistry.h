// Run-time type information for components and records, by full name
// ("Halvorn.Util.LifeCycleManager"): a factory, the base type, and a field
// table (name, type, get, set, in declaration order). The field table is the
// engine's one reflection mechanism: scene files, templates, configuration
// assets and saved records are all read and written through it.
//
// Registration happens at static-initialisation time through
// ENGINE_REGISTER_TYPES in a .cpp file; libraries are linked whole so that
// those initialisers are kept.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

class Object;
class Component;
struct FieldContext;

struct FieldInfo {
    std::string name;
    std::string typeName;  // C++ or registered name of the field's type, for messages
    std::function<Json(const void* instance)> get;
    // Throws ContentError (engine/types/FieldCodec.h) when the value has the wrong type.
    std::function<void(void* instance, const Json& value, FieldContext& context)> set;
};

struct TypeInfo {
    std::string fullName;   // "Halvorn.Util.LifeCycleManager"
    std::string shortName;  // "LifeCycleManager"
    std::type_index cppType = typeid(void);
    const TypeInfo* base = nullptr;
    // The base's C++ type; lets a type registered before its base find it later.
    std::type_index baseType = typeid(void);
    // Converts a pointer to this type into a pointer to its base (null without a base).
    // Field setters of a base type need the base subobject, not the derived address.
    std::function<void*(void* instance)> toBase;
    // Components: the component as this type (most-derived address), for field access.
    std::function<void*(Component* component)> fromComponent;
    // Default-constructible records: a new instance (as this type) and its deleter.
    std::function<void*()> createRecord;
    std::function<void(void* instance)> deleteRecord;
    std::vector<FieldInfo> fields;  // this type's own fields
    // Null for abstract types and records.
    std::function<std::unique_ptr<Component>()> createComponent;
    // True when `object` is an instance of this type (or derives from it).
    std::function<bool(const Object* object)> isInstance;

    // Base fields first, then own fields, each in declaration order.
    std::vector<const FieldInfo*> AllFields() const;
    // Exact name first, then case-insensitive; null when absent.
    const FieldInfo* FindField(std::string_view name) const;
    bool IsA(const TypeInfo& other) const;

    // `instance` points at an object of this type. Upcast gives the address of
    // its `ancestor` subobject (null when `ancestor` is not this type or a base).
    void* Upcast(void* instance, const TypeInfo& ancestor) const;
    // Visits every field, base first, with the subobject that declares it.
    void ForEachField(void* instance, const std::function<void(const FieldInfo&, void* declaring)>& visit) const;
    // FindField, with the subobject that declares the field; {null, null} when absent.
    std::pair<const FieldInfo*, void*> LocateField(void* instance, std::string_view name) const;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view fullName);
    static const TypeInfo* Find(std::type_index cppType);
    template <class T>
    static const TypeInfo* Of() {
        return Find(std::type_index(typeid(T)));
    }
    // Registers (or returns the existing entry for) a type; used by TypeBuilder.
    static TypeInfo& Add(TypeInfo info);
};

}  // namespace engine

#include "engine/types/FieldCodec.h"

namespace engine {

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        FieldInfo field;
        field.name = std::move(name);
        field.typeName = FieldCodec<M>::TypeName();
        field.get = [member](const void* instance) {
            return FieldCodec<M>::Write(static_cast<const T*>(instance)->*member);
        };
        field.set = [member](void* instance, const Json& value, FieldContext& context) {
            FieldCodec<M>::Read(value, static_cast<T*>(instance)->*member, context);
        };
        _info.fields.push_back(std::move(field));
        return *this;
    }

private:
    TypeInfo& _info;
};

namespace detail {
std::string ShortNameOf(std::string_view fullName);
template <class T, class Base>
TypeInfo MakeTypeInfo(std::string fullName) {
    TypeInfo info;
    info.shortName = ShortNameOf(fullName);
    info.fullName = std::move(fullName);
    info.cppType = std::type_index(typeid(T));
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>, "the registered base must be a base class");
        info.baseType = std::type_index(typeid(Base));
        info.base = TypeRegistry::Of<Base>();
        info.toBase = [](void* instance) -> void* { return static_cast<Base*>(static_cast<T*>(instance)); };
    }
    info.isInstance = [](const Object* object) {
        if constexpr (std::is_polymorphic_v<T>)
            return object != nullptr && dynamic_cast<const T*>(object) != nullptr;
        else
            return false;
    };
    return info;
}
}  // namespace detail

// A component type. Abstract types get no factory. Register a base before the
// types that derive from it (same file, or the base's library).
template <class T, class Base = void>
TypeBuilder<T> RegisterComponent(std::string fullName) {
    TypeInfo info = detail::MakeTypeInfo<T, Base>(std::move(fullName));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info.fromComponent = [](Component* component) -> void* { return dynamic_cast<T*>(component); };
    return TypeBuilder<T>(TypeRegistry::Add(std::move(info)));
}

// A plain record type (configuration, saved data) read and written as a JSON object.
template <class T, class Base = void>
TypeBuilder<T> RegisterRecord(std::string fullName) {
    TypeInfo info = detail::MakeTypeInfo<T, Base>(std::move(fullName));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.createRecord = []() -> void* { return new T(); };
        info.deleteRecord = [](void* instance) { delete static_cast<T*>(instance); };
    }
    return TypeBuilder<T>(TypeRegistry::Add(std::move(info)));
}

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Usage, in a .cpp:  ENGINE_REGISTER_TYPES { engine::RegisterComponent<Foo>("Ns.Foo").Field("x", &Foo::x); }
#define ENGINE_REGISTER_TYPES                                                       \
    static void ENGINE_CONCAT(engineRegister_, __LINE__)();                         \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engineRegistered_, __LINE__) = \
        (ENGINE_CONCAT(engineRegister_, __LINE__)(), true);                         \
    static void ENGINE_CONCAT(engineRegister_, __LINE__)()
