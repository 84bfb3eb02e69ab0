// A full-screen tap catcher behind popups: a tap tells whoever listens that
// the popups above it should close.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Event.h"

class ClosePopupsAbove : public engine::Component {
public:
    using ClosePopupTapped = engine::Event<>;
    static inline engine::Ref<ClosePopupsAbove> instance;
    static inline ClosePopupTapped closePopupTappedEvent;

    void Awake() override { instance = this; }
    void OnTap();
};
