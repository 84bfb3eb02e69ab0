// Code attached to an animator state by name in the data. The animator makes
// one instance per state that lists it and tells it when the state is
// entered and left. Register a behaviour once:
//   engine::ui::StateBehaviours::Register<AfterMenuHide>("AfterMenuHide");
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine::ui {

class Animator;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const std::string& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const std::string& /*state*/) {}
};

class StateBehaviours {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    static void Add(std::string name, Factory factory);
    template <class T>
    static void Register(std::string name) {
        Add(std::move(name), [] { return std::unique_ptr<StateMachineBehaviour>(std::make_unique<T>()); });
    }
    // Null for an unknown name.
    static std::unique_ptr<StateMachineBehaviour> Create(const std::string& name);
};

}  // namespace engine::ui
