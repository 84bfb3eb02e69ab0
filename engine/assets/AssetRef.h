// A field that names an entry of the asset manifest ({"asset": "key"} in
// content). It holds the key only; loading goes through engine::Assets.
#pragma once

#include <string>

namespace engine {

struct AssetRef {
    std::string key;

    bool Empty() const { return key.empty(); }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

}  // namespace engine
