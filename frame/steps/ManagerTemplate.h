// What the set-up steps do with a manager's template: place a copy under
// AppInterface, name the copy after the manager, and find the manager on it.
// A template that cannot be loaded or placed, or that lacks the manager,
// throws: the queue records the step as failed, naming the step and template.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/scene/Template.h"
#include "frame/AppInterface.h"

namespace Halvorn::Util {

inline engine::SceneObject& InstantiateUnderAppInterface(const engine::TemplateRef& source,
                                                         const std::string& objectName, const std::string& step) {
    const engine::Template* loaded = source.Load();
    if (!loaded) throw std::runtime_error(step + ": the template '" + source.path + "' could not be loaded");
    AppInterface& app = *AppInterface::Instance();
    engine::SceneObject* object = engine::Instantiate(*loaded, &app.GetObject());
    if (!object) throw std::runtime_error(step + ": the template '" + source.path + "' could not be placed");
    object->SetName(objectName);
    return *object;
}

template <class T>
T& InstantiateManager(const engine::TemplateRef& source, const std::string& objectName, const std::string& step) {
    engine::SceneObject* object = &InstantiateUnderAppInterface(source, objectName, step);
    T* manager = object->GetComponentInChildren<T>(engine::Inactive::Include);
    if (!manager) throw std::runtime_error(step + ": the template '" + source.path + "' has no " + objectName);
    return *manager;
}

}  // namespace Halvorn::Util
