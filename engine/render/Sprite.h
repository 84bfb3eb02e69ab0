// A sprite is a region of an image with a pivot and a pixels-per-unit scale.
// Content names a sprite by text: "resources/Art/Logo.png" for a whole image,
// or "resources/Atlases/UI.json#ButtonGreen" for a sprite of an atlas (a JSON
// file {"texture": "resources/Atlases/UI.png", "sprites": {"ButtonGreen":
// {"x", "y", "w", "h", "pivotX"?, "pivotY"?}}}, pixels from the top left).
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawCommand.h"

namespace engine::render {

struct Sprite {
    std::string name;
    std::string texture;
    RectI region;               // pixels of the texture
    Vector2 pivot{0.5f, 0.5f};  // 0..1 from the bottom left
    float pixelsPerUnit = 100;
};

class SpriteAtlas {
public:
    // Null (with an error line) when the file is missing or malformed. Atlases are cached by path.
    static const SpriteAtlas* Load(const std::string& path);

    const std::string& Path() const { return _path; }
    // Find: absent gives nothing. Get: absent is logged as an error.
    std::optional<Sprite> FindSprite(const std::string& name) const;
    std::optional<Sprite> GetSprite(const std::string& name) const;
    std::size_t Count() const { return _sprites.size(); }

private:
    std::string _path;
    std::map<std::string, Sprite> _sprites;
};

class Sprites {
public:
    // Resolves a sprite reference as described above; nothing for "" or a bad reference (logged).
    static std::optional<Sprite> Resolve(const std::string& reference);
};

}  // namespace engine::render
