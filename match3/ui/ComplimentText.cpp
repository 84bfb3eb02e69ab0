/*
 * Puts the sprite for one compliment on the image and plays its sound, both in a single call that
 * expects the sprite references to be filled in already.
 */
#include "match3/ui/ComplimentText.h"

#include "engine/types/TypeRegistry.h"
#include "match3/sound/SoundManager.h"

namespace Cobbleton::Game::UI {

void ComplimentText::SetComplimentType(ComplimentType type) {
    if (complimentImage) {
        switch (type) {
            case ComplimentType::Good:
                complimentImage->sprite = goodSprite;
                break;
            case ComplimentType::Super:
                complimentImage->sprite = superSprite;
                break;
            case ComplimentType::Yummy:
                complimentImage->sprite = yummySprite;
                break;
        }
        // The native size follows the current sprite, so this has to come after the switch; before
        // it, the new word would take the previous one's size.
        complimentImage->SetNativeSize();
    }
    // The sound plays even when there is no image.
    if (auto* sounds = Core::SoundManager::instance()) sounds->PlaySound("ComplimentText", false, 1);
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<ComplimentText>("Cobbleton.Game.UI.ComplimentText")
        .Field("complimentImage", &ComplimentText::complimentImage)
        .Field("goodSprite", &ComplimentText::goodSprite)
        .Field("superSprite", &ComplimentText::superSprite)
        .Field("yummySprite", &ComplimentText::yummySprite);
}

}  // namespace Cobbleton::Game::UI
