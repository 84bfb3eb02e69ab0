/*
 * Derives an animation record's facing and its JSON file names, and registers its fields by name
 * for the type registry.
 */
#include "data/catalogue/AnimationInfo.h"

#include "engine/types/TypeRegistry.h"

// "idle_rear" counts as rear; "rear_idle" and a missing identifier do not.
bool AnimationInfo::IsRearAnimation() const { return identifier && identifier->ends_with("rear"); }

std::vector<std::string> AnimationInfo::RequiredFiles() const {
    return {catalogue_detail::OrEmpty(filename_36053) + ".json",
            catalogue_detail::OrEmpty(skeletonFilename_36053) + ".json"};
}

ENGINE_REGISTER_TYPES {
    engine::RegisterRecord<AnimationInfo, ObjectInfo>("AnimationInfo")
        .Field("identifier", &AnimationInfo::identifier)
        .Field("filename_36053", &AnimationInfo::filename_36053)
        .Field("skeletonFilename_36053", &AnimationInfo::skeletonFilename_36053);
}
