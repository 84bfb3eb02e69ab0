// Methods that scene data may call by name: button click bindings and
// animation events. A type lists its callable methods once, beside its field
// table:  engine::ui::RegisterMethods<AlertMenu>().Method("ConfirmPressed", &AlertMenu::ConfirmPressed);
// Methods take nothing, or one text, whole-number or decimal argument given
// as text in the data.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine::ui {

class Methods {
public:
    using Invoker = std::function<void(Component&, const std::string& argument)>;
    using InstanceTest = std::function<bool(const Component&)>;

    static void Add(std::string method, InstanceTest isInstance, Invoker invoke);
    // Calls `method` on `component` when its type (or a base) registered it; false when it did not.
    static bool Invoke(Component& component, std::string_view method, const std::string& argument = {});
    static bool Has(const Component& component, std::string_view method);
};

template <class T>
class MethodBuilder {
public:
    MethodBuilder& Method(std::string name, void (T::*method)()) {
        Methods::Add(std::move(name), Test(),
                     [method](Component& c, const std::string&) { (static_cast<T&>(c).*method)(); });
        return *this;
    }
    MethodBuilder& Method(std::string name, void (T::*method)(const std::string&)) {
        Methods::Add(std::move(name), Test(),
                     [method](Component& c, const std::string& arg) { (static_cast<T&>(c).*method)(arg); });
        return *this;
    }
    MethodBuilder& Method(std::string name, void (T::*method)(int)) {
        Methods::Add(std::move(name), Test(), [method](Component& c, const std::string& arg) {
            (static_cast<T&>(c).*method)(arg.empty() ? 0 : std::stoi(arg));
        });
        return *this;
    }
    MethodBuilder& Method(std::string name, void (T::*method)(float)) {
        Methods::Add(std::move(name), Test(), [method](Component& c, const std::string& arg) {
            (static_cast<T&>(c).*method)(arg.empty() ? 0.0f : std::stof(arg));
        });
        return *this;
    }

private:
    static Methods::InstanceTest Test() {
        return [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    }
};

template <class T>
MethodBuilder<T> RegisterMethods() {
    return {};
}

}  // namespace engine::ui
