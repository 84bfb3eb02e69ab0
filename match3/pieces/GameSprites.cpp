/*
 * Looks up a named sprite file and gives its path, relative to the content root and with forward
 * slashes, to the object's sprite renderer.
 */
#include "match3/pieces/GameSprites.h"

#include "engine/assets/Resources.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ContentPaths.h"

namespace Cobbleton::Game::Common {

bool ShowGameSprite(engine::SceneObject& object, const std::string& name) {
    auto file = engine::Resources::Locate("Game/" + name);
    if (!file) {
        engine::Log::Error("Unable to find sprite at Resources/Game/{0}", name);
        return false;
    }
    // The result tells whether the file was found, so an object without a renderer still gives
    // true.
    if (auto* renderer = object.GetComponent<engine::render::SpriteRenderer>())
        renderer->sprite = std::filesystem::relative(*file, engine::ContentPaths::Root()).generic_string();
    return true;
}

}  // namespace Cobbleton::Game::Common
