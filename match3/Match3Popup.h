// The invitation to play the next puzzle level. Until the puzzle switch is
// built this is a plain menu, so the menu manager can show it.
#pragma once

#include "frame/menus/DefaultMenu.h"

class Match3Popup : public DefaultMenu {};
