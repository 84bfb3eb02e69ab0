// The offer to refill lives for coins. Until the puzzle's currencies are
// built this is a plain menu, so the menu manager can show it once at a time.
#pragma once

#include "frame/menus/DefaultMenu.h"

class RefillLivesMenu : public DefaultMenu {};
