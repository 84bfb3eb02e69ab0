// The bottom HUD bar of the meta game, which carries the play button. So far
// only what the lives rule and the puzzle switch need: the one instance, the
// badge refresh (which shows nothing until the badges exist), and the bar
// stepping aside while a puzzle level is shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Event.h"

class BottomHud : public engine::Component {
public:
    static inline engine::Ref<BottomHud> instance;

    bool isVisible = false;

    void Awake() override;
    void OnDestroy() override;

    // Virtual so tests can observe when the badges are asked to refresh.
    virtual void UpdateBadges() {}

private:
    void SetShown(bool shown);

    engine::EventToken _startToken = 0;
    engine::EventToken _endToken = 0;
};
