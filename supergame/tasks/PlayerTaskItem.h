// One row of the task list. Only what the menu manager passes on is here so
// far; the row's task, cost and button come with the task menu.
#pragma once

#include "engine/core/Component.h"

class PlayerTaskItem : public engine::Component {};
