// Reads the object-tree format shared by scene and template files into
// detached objects. Everything is built before anything is woken or attached:
// first every object and component of the file, then every field (so a
// reference may name an object that comes later in the file). Any problem
// throws one ContentError naming the file, the object path and the field; the
// objects built so far are simply dropped, as none of them is attached yet.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/types/TypeRegistry.h"

namespace engine {
class SceneObject;
}

namespace engine::detail {

// `kind` ("Scene", "Template") and `file` lead every message. A document is one
// root object or {"objects": [...]}.
std::vector<std::unique_ptr<SceneObject>> BuildContentTrees(const Json& document, const std::string& kind,
                                                            const std::string& file);

// Parses `text` and builds it; a syntax error becomes a ContentError too.
std::vector<std::unique_ptr<SceneObject>> BuildContentTreesFromText(std::string_view text, const std::string& kind,
                                                                    const std::string& file);

}  // namespace engine::detail
