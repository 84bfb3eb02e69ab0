// The meta game's cameras and audio listener, gathered by the main-scene step
// so that the puzzle can switch them off while a level is shown and back on
// afterwards.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

class CameraManager : public engine::Component {
public:
    static inline engine::Ref<CameraManager> instance;

    engine::Ref<engine::render::Camera> SupergameCamera;
    engine::Ref<engine::render::Camera> Supergame3DCamera;
    // The story runtime's listener; an object until the audio facility has one.
    engine::Ref<engine::Component> AudioListener;

    void Awake() override { instance = this; }
};
