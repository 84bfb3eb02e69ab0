/*
 * Registers the currency component with its two scene fields; the id comes from the object's name,
 * so renaming the object changes the id.
 */
#include "frame/params/Currency.h"

#include "engine/core/SceneObject.h"
#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<Currency>("Currency")
        .Field("displayName", &Currency::displayName)
        .Field("iconSprite", &Currency::iconSprite);
}

const std::string& Currency::ID() const { return GetObject().Name(); }
