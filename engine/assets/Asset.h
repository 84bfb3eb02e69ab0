// One loaded asset file: its key, its text, and the text read as JSON or as
// an object tree on first use. Owned by the load operation that produced it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/types/TypeRegistry.h"

namespace engine {

class Template;

// One loaded file.
class Asset {
public:
    Asset(std::string key, std::filesystem::path file, std::string text);

    const std::string& Key() const { return _key; }
    // The file name without extension (what the game calls the asset's name).
    const std::string& Name() const { return _name; }
    const std::filesystem::path& File() const { return _file; }
    const std::string& Text() const { return _text; }
    // Parsed on first use; null (with an error line) when the text is not JSON.
    const Json* GetJson() const;
    // The file as an object tree (cached by the template cache); null with an
    // error line when it is not one.
    const Template* GetTemplate() const;

private:
    std::string _key;
    std::string _name;
    std::filesystem::path _file;
    std::string _text;
    mutable bool _parsed = false;
    mutable std::optional<Json> _json;
};

}  // namespace engine
