// Moves the meta game between locations. So far the location shown, the
// transit to another one and the first-launch story; a location is a plain
// object under the scene object "LocationRoot" until the locations' own
// templates arrive with the supergame.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "engine/tasks/Task.h"
#include "supergame/locations/Location.h"

class LocationManager : public engine::Component {
public:
    // Scene data: the location an absent id stands for, and the scene object
    // that holds the location shown.
    std::string defaultLocationID = "location_1";
    std::string locationRootName = "LocationRoot";

    // The location now shown; null until the first load succeeds.
    engine::Ref<Location> currentLocation;
    // Raised after each location load or transit.
    engine::Event<> onLocationLoaded;

    // An absent id stands for the default location. The location shown again
    // raises onLocationLoaded at once; another one loads on the next frame,
    // replaces the old one, becomes the player's current location and raises
    // onLocationLoaded.
    engine::Task<> TransitToLocation(std::optional<std::string> locationID);
    // Starts the first-launch story; completes once the script has started.
    // When the script ends, the onboarding is finished. The story's opening
    // brings the first location.
    engine::Task<> PlayOnboardingStory();

    void OnDestroy() override;

private:
    void OnStoryEnded(const std::string& script);
    void StartOpeningTransit();

    engine::EventToken _storyEndedToken = 0;
    engine::Task<> _openingTransit;
};
