// Switches a button's image between its "on" and "off" sprites, for the
// sound and music buttons of the settings popup.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace Cobbleton::Core {

class SpriteSwapper : public engine::Component {
public:
    std::string enabledSprite;  // sprite references
    std::string disabledSprite;
    engine::Ref<engine::ui::Image> image;

    void Awake() override;
    void SwapSprite();
    void SetEnabled(bool enabled);
};

}  // namespace Cobbleton::Core
