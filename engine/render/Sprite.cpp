/*
 * Turns a text reference into a sprite description, either from an atlas file or from an image's
 * own size. Resolve picks the route; atlases are parsed on first use and then shared for the life
 * of the process, while sprites are handed out as copies.
 */
#include "engine/render/Sprite.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/render/ImageCache.h"

namespace engine::render {

const SpriteAtlas* SpriteAtlas::Load(const std::string& path) {
    // Atlases are held by pointer, so the addresses returned stay valid as the map grows. Failed
    // loads are not stored, so each later request reads the file and logs again.
    static std::unordered_map<std::string, std::unique_ptr<SpriteAtlas>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    const auto file = Files::ContentPath() / path;
    const auto text = Files::ReadAll(file);
    if (!text) {
        Log::Error("Sprite atlas {0} not found", file.string());
        return nullptr;
    }
    auto atlas = std::make_unique<SpriteAtlas>();
    atlas->_path = path;
    try {
        const auto json = nlohmann::json::parse(*text);
        // A missing key read with at() throws and ends in the handler below, which discards the
        // whole atlas. Pivots and the scale have defaults instead.
        const std::string texture = json.at("texture").get<std::string>();
        for (const auto& [name, s] : json.at("sprites").items()) {
            Sprite sprite;
            sprite.name = name;
            sprite.texture = texture;
            sprite.region = {s.at("x").get<int>(), s.at("y").get<int>(), s.at("w").get<int>(), s.at("h").get<int>()};
            sprite.pivot = {s.value("pivotX", 0.5f), s.value("pivotY", 0.5f)};
            // The scale is read from the top of the file, so it applies to every sprite of the
            // atlas.
            sprite.pixelsPerUnit = json.value("pixelsPerUnit", 100.0f);
            atlas->_sprites.emplace(name, std::move(sprite));
        }
    } catch (const nlohmann::json::exception& e) {
        Log::Error("Sprite atlas {0} is malformed: {1}", file.string(), e.what());
        return nullptr;
    }
    return cache.emplace(path, std::move(atlas)).first->second.get();
}

std::optional<Sprite> SpriteAtlas::FindSprite(const std::string& name) const {
    auto it = _sprites.find(name);
    if (it == _sprites.end()) return std::nullopt;
    return it->second;
}

std::optional<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    auto sprite = FindSprite(name);
    if (!sprite) Log::Error("Sprite {0} is not in the atlas {1}", name, _path);
    return sprite;
}

std::optional<Sprite> Sprites::Resolve(const std::string& reference) {
    if (reference.empty()) return std::nullopt;
    // The first '#' splits the reference; any later one belongs to the sprite name.
    if (const auto hash = reference.find('#'); hash != std::string::npos) {
        const auto* atlas = SpriteAtlas::Load(reference.substr(0, hash));
        if (!atlas) return std::nullopt;
        return atlas->GetSprite(reference.substr(hash + 1));
    }
    int w = 0, h = 0;
    if (!ImageCache::Size(reference, w, h)) return std::nullopt;
    Sprite sprite;
    sprite.name = reference;
    sprite.texture = reference;
    // The region spans the whole image, while the pivot and scale keep their defaults of 0.5 and
    // 100.
    sprite.region = {0, 0, w, h};
    return sprite;
}

}  // namespace engine::render
