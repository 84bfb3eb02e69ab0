/*
 * Loads the main scene asynchronously and does the rest in the load's callback: it activates the
 * scene, places the camera manager and hands it the scene's cameras and the story player's audio
 * listener. The completion flag is set at the end of that callback, whatever the outcome.
 */
#include "frame/steps/MainSceneStep.h"

#include <exception>

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "frame/camera/CameraManager.h"
#include "frame/steps/ManagerTemplate.h"
#include "story/StoryPlayer.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<MainSceneStep, Halvorn::Util::ExecutionStep>("MainSceneStep")
        .Field("MainSceneName", &MainSceneStep::MainSceneName)
        .Field("CameraManagerTemplate", &MainSceneStep::CameraManagerTemplate);
}

namespace {

// Returns null both when the object is missing and when it carries no Camera, with the same log
// line for either. The caller stores that null and goes on.
engine::render::Camera* CameraOf(const char* objectName) {
    engine::SceneObject* object = engine::SceneManager::FindObject(objectName);
    engine::render::Camera* camera = object ? object->GetComponent<engine::render::Camera>() : nullptr;
    if (!camera) engine::Log::Error("MainSceneStep: the main scene has no camera {0}", objectName);
    return camera;
}

}  // namespace

void MainSceneStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    _load = engine::SceneLoader::LoadSceneAsync(MainSceneName,
                                                [this](const engine::SceneOperation& done) { OnSceneLoaded(done); });
}

void MainSceneStep::OnSceneLoaded(const engine::SceneOperation& operation) {
    try {
        // The loader has logged why a load failed.
        if (engine::Scene* scene = operation.GetScene(); operation.Succeeded() && scene) {
            engine::SceneManager::SetActiveScene(*scene);
            auto& cameras =
                Halvorn::Util::InstantiateManager<CameraManager>(CameraManagerTemplate, "CameraManager", StepName);
            AppInterface& app = *AppInterface::Instance();
            app.CameraManager = &cameras;
            // The cameras go to CameraManager::instance when it is set, and to the copy just
            // placed otherwise.
            CameraManager& registered = CameraManager::instance ? *CameraManager::instance : cameras;
            registered.SupergameCamera = CameraOf("Camera_1170x2532");
            registered.Supergame3DCamera = CameraOf("Camera_3D");
            // The listener is handed over only if a story player is registered by now, so the step
            // that makes it has to run earlier; without one the field is left as it was.
            if (StoryPlayer* story = app.StoryPlayer.Get()) registered.AudioListener = story->AudioListener();
        }
    } catch (const std::exception& error) {
        engine::Log::Error("MainSceneStep: the main scene could not be set up: {0}", error.what());
    }
    // Placed after the try block so that a failed load, a caught exception and a full set-up all
    // reach it.
    _completed.store(true);
}
