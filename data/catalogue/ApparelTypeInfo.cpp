/*
 * Splits a type's body part list on demand and registers the record's fields by name.
 */
#include "data/catalogue/ApparelTypeInfo.h"

#include "engine/types/TypeRegistry.h"

const std::vector<std::string>& ApparelTypeInfo::BodyParts() const {
    // The result is kept, so bodyParts must be filled before the first call.
    if (!_bodyParts) _bodyParts = catalogue_detail::SplitKeepingEmpty(bodyParts);
    return *_bodyParts;
}

ENGINE_REGISTER_TYPES {
    engine::RegisterRecord<ApparelTypeInfo, ObjectInfo>("ApparelTypeInfo")
        .Field("identifier", &ApparelTypeInfo::identifier)
        .Field("name", &ApparelTypeInfo::name)
        .Field("zOrder", &ApparelTypeInfo::zOrder)
        .Field("bodyParts", &ApparelTypeInfo::bodyParts)
        .Field("consideredApparel", &ApparelTypeInfo::consideredApparel);
}
