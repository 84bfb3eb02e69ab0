/*
 * Reads a loaded file as JSON from the text it holds, or as an object tree through its path and
 * the template cache.
 */
#include "engine/assets/Asset.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/scene/ContentPaths.h"
#include "engine/scene/Template.h"

namespace engine {

// Members initialise in declaration order, so _name takes the stem before _file moves the path
// away.
Asset::Asset(std::string key, std::filesystem::path file, std::string text)
    : _key(std::move(key)), _name(file.stem().string()), _file(std::move(file)), _text(std::move(text)) {}

const Json* Asset::GetJson() const {
    if (!_parsed) {
        // Set before parsing, so bad text is parsed and logged once and later calls just return
        // null.
        _parsed = true;
        std::string error;
        _json = ParseJson(_text, &error);
        if (!_json) Log::Error("Asset '{0}' ({1}) is not valid JSON: {2}", _key, ContentPaths::Display(_file), error);
    }
    return _json ? &*_json : nullptr;
}

const Template* Asset::GetTemplate() const { return Templates::LoadFile(_file); }

}  // namespace engine
