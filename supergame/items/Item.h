// A placeable item of a location. The design-spot menu remembers the one the
// player picked; the rest comes with the locations' items.
#pragma once

#include <string>

#include "engine/core/Component.h"

class Item : public engine::Component {
public:
    std::string itemID;
};
