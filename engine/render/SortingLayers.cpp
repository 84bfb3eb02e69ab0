/*
 * Keeps one process-wide list of names whose positions are the drawing order, and makes sure a
 * lookup can always fall back to "Default".
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace engine::render {

namespace {
std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{"Default"};
    return layers;
}
}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
    // An existing "Default" keeps its place: {"Back", "Default"} stays as it is, while {"Back"}
    // becomes {"Default", "Back"}.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    Layers() = std::move(names);
}

const std::vector<std::string>& SortingLayers::Names() { return Layers(); }

int SortingLayers::IndexOf(const std::string& name) {
    const auto& layers = Layers();
    auto it = std::find(layers.begin(), layers.end(), name.empty() ? "Default" : name);
    if (it == layers.end()) it = std::find(layers.begin(), layers.end(), "Default");
    return static_cast<int>(it - layers.begin());
}

}  // namespace engine::render
