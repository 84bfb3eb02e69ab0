// The root component of a location template: which location it is. The rest
// of a location (placements, design spots, items) arrives with the location
// manager itself.
#pragma once

#include <string>

#include "engine/core/Component.h"

class Location : public engine::Component {
public:
    std::string locationID;
};
