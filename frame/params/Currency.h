// One currency's description inside the parameter container "Currency Params":
// its display name and icon. Its id is the name of its object, so content
// authors name each child after the currency id it describes.
#pragma once

#include <string>

#include "engine/core/Component.h"

class Currency : public engine::Component {
public:
    static inline const std::string cashID = "cash";
    static inline const std::string passesID = "passes";
    static inline const std::string starsID = "star";
    static inline const std::string keysID = "key";
    static inline const std::string gemsID = "gem";
    static inline const std::string livesID = "lives";
    static inline const std::string ParamFilename = "Currency Params";

    // Scene data.
    std::string displayName;
    std::string iconSprite;  // a sprite reference (engine/render/Sprite.h)

    const std::string& ID() const;
    std::string ToString() const override { return ID(); }
};
