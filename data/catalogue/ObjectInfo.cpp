/*
 * Gives record kinds without files a default that throws, and registers the common base type.
 */
#include "data/catalogue/ObjectInfo.h"

#include <stdexcept>

#include "engine/types/TypeRegistry.h"

std::vector<std::string> ObjectInfo::RequiredFiles() const {
    throw std::logic_error("ObjectInfo.RequiredFiles is not implemented for this record kind");
}

ENGINE_REGISTER_TYPES { engine::RegisterRecord<ObjectInfo>("ObjectInfo"); }
