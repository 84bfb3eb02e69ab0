// A spot of the current client that can be dressed. The outfit menu is set
// up for one; the rest comes with the clients' outfit spots.
#pragma once

#include <string>

#include "engine/core/Component.h"

class ApparelSpot : public engine::Component {
public:
    std::string spotID;
};
