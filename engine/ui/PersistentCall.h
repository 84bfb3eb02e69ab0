// A call bound in scene data: the method `method` of a component on `target`
// (of the registered type `component` when given, else the first component
// that has the method), with an optional argument. Buttons keep a list.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {

struct PersistentCall {
    Ref<SceneObject> target;
    std::string component;
    std::string method;
    std::string argument;
};

// Runs each call in order; a call whose target or method is missing is logged
// as an error naming `owner`, and the rest still run.
void InvokeCalls(const std::vector<PersistentCall>& calls, const std::string& owner);

}  // namespace engine::ui
