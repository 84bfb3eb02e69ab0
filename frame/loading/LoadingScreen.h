// The component on the loading view's root: when the view is made it scales
// the logo so that it fits the screen with its aspect kept.
#pragma once

#include "engine/core/Component.h"

class LoadingScreen : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Logo;  // scene data; may be empty

    void Awake() override;
};
