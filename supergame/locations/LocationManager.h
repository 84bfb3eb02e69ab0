// Moves the meta game between locations. Only the location shown is here so
// far; loading, items and onboarding come with the supergame's locations.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "supergame/locations/Location.h"

class LocationManager : public engine::Component {
public:
    // The location now shown; null until the first load succeeds.
    engine::Ref<Location> currentLocation;
};
