// The meta game's task registry. Until the supergame's tasks arrive it only
// takes its place under AppInterface; the registry (every task without saved
// progress marked Ready) is built here when it does.
#pragma once

#include "engine/core/Component.h"

class PlayerTaskManager : public engine::Component {};
