/*
 * Finds the Image on its own object in Awake and then changes that image's sprite, either by
 * flipping it or by setting it outright; without an image both do nothing.
 */
#include "match3/popups/SpriteSwapper.h"

namespace Cobbleton::Core {

void SpriteSwapper::Awake() { image = GetObject().GetComponent<engine::ui::Image>(); }

void SpriteSwapper::SwapSprite() {
    if (!image) return;
    // An image showing neither sprite goes to enabledSprite on the first swap.
    image->sprite = image->sprite == enabledSprite ? disabledSprite : enabledSprite;
}

void SpriteSwapper::SetEnabled(bool enabled) {
    // Sets the state whatever is shown now, so repeated calls with one value change nothing,
    // unlike SwapSprite.
    if (image) image->sprite = enabled ? enabledSprite : disabledSprite;
}

}  // namespace Cobbleton::Core
