// A decoratable spot of a location. The player state reads only its id; the
// spot's menu, options and preview come with the supergame's design spots.
#pragma once

#include <string>

#include "engine/core/Component.h"

class DesignSpot : public engine::Component {
public:
    std::string spotID;
};
