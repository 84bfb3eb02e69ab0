#include "engine/core/Object.h"

namespace engine {

Object::~Object() = default;

}  // namespace engine
