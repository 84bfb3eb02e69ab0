// The named sorting layers, drawn in list order; "Default" is always there.
// Within a layer, renderers draw by their order in the layer, then in the
// order they were enabled.
#pragma once

#include <string>
#include <vector>

namespace engine::render {

class SortingLayers {
public:
    // Replaces the list; "Default" is put first when the list lacks it.
    static void Set(std::vector<std::string> names);
    static const std::vector<std::string>& Names();
    // The drawing position of a layer; unknown names sort as "Default".
    static int IndexOf(const std::string& name);
};

}  // namespace engine::render
