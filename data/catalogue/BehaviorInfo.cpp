/*
 * Registers the behaviour record's fields under the names its data uses.
 */
#include "data/catalogue/BehaviorInfo.h"

#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterRecord<BehaviorInfo, ObjectInfo>("BehaviorInfo")
        .Field("identifier", &BehaviorInfo::identifier)
        .Field("loops", &BehaviorInfo::loops);
}
