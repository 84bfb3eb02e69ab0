// The bottom HUD bar of the meta game. Only what the lives rule calls is here
// so far: the one instance and the badge refresh, which shows nothing until
// the badges and their manager exist.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class BottomHud : public engine::Component {
public:
    static inline engine::Ref<BottomHud> instance;

    bool isVisible = false;

    // Virtual so tests can observe when the badges are asked to refresh.
    virtual void UpdateBadges() {}
};
