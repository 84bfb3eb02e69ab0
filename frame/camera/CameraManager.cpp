/*
 * Registers the component with its two cameras as named fields; AudioListener is not among them.
 */
#include "frame/camera/CameraManager.h"

#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<CameraManager>("CameraManager")
        .Field("SupergameCamera", &CameraManager::SupergameCamera)
        .Field("Supergame3DCamera", &CameraManager::Supergame3DCamera);
}
