// The word the level shows after a long cascade. The level scene places it
// over the HUD; its animation and its return to the effects pool are the
// template's own.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace Cobbleton::Game::UI {

enum class ComplimentType : int { Good = 0, Super, Yummy };

class ComplimentText : public engine::Component {
public:
    engine::Ref<engine::ui::Image> complimentImage;
    std::string goodSprite;  // sprite references
    std::string superSprite;
    std::string yummySprite;

    void SetComplimentType(ComplimentType type);
};

}  // namespace Cobbleton::Game::UI
