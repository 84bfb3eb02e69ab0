// The start-up step that brings the meta game's main scene in beside the boot
// scene, makes it the active scene and gathers its cameras (and the story
// runtime's audio listener) into the camera manager. It completes once both
// are done; a scene that fails to load, or lacks a camera, is logged and the
// step still completes, so start-up never stops on the loading screen.
#pragma once

#include <atomic>
#include <string>

#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"
#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

class MainSceneStep : public Halvorn::Util::ExecutionStep, public Halvorn::Util::IStartupStep {
public:
    // Scene data.
    std::string MainSceneName;
    engine::TemplateRef CameraManagerTemplate;

    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return true; }
    bool StartupIsAsyncExecutionCompleted() override { return _completed.load(); }
    void StartupExecution(Halvorn::Util::ExecutionStepQueue& queue,
                          Halvorn::Util::ExecutionMetadata* metadata) override;

private:
    void OnSceneLoaded(const engine::SceneOperation& operation);

    std::atomic<bool> _completed{false};
    engine::SceneOperationHandle _load;
};
