/*
 * Turns the state of mouse button 0 into down, up and click calls on UI handlers. Process
 * remembers the object hit by the press and the click handler above it, then compares that handler
 * with the one found at release. Raycast supplies the hit at both moments, and the remembered
 * press lives in one static state shared by all callers until release or Reset clears it.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

namespace {

struct PressState {
    Ref<SceneObject> pressed;      // the object hit by the press
    Ref<SceneObject> clickTarget;  // the handler a click would reach
};

PressState& Press() {
    static PressState state;
    return state;
}

// Walks up to the nearest object with an active, enabled component of the handler type; a null
// start gives null, which Send ignores.
template <class Handler>
SceneObject* HandlerAbove(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->Parent())
        for (auto* c : o->LiveComponents())
            if (dynamic_cast<Handler*>(c) && c->IsActiveAndEnabled()) return o;
    return nullptr;
}

template <class Handler, class Call>
void Send(SceneObject* object, Call&& call) {
    if (!object) return;
    for (auto* c : object->LiveComponents())
        if (auto* h = dynamic_cast<Handler*>(c); h && c->IsActiveAndEnabled()) call(*h);
}

}  // namespace

std::optional<RaycastHit> EventSystem::Raycast(Vector2 screen) {
    const auto elements = UiTree::Collect();
    // Walks the collected elements backwards, so of two overlapping elements the later one wins.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->graphic || !it->graphic->raycastTarget) continue;
        if (!it->group.blocksRaycasts) continue;
        if (!it->screenRect.Contains(screen)) continue;
        if (it->clipped && !it->clip.Contains(screen)) continue;
        // A graphic that declines the point does not end the search; elements beneath it can still
        // be hit.
        if (!it->graphic->IsRaycastLocationValid(screen)) continue;
        return RaycastHit{it->object, it->graphic};
    }
    return std::nullopt;
}

bool EventSystem::IsPointerOverGameObject() { return Raycast(input::Input::MousePosition()).has_value(); }

void EventSystem::Process() {
    using input::Input;
    auto& state = Press();
    const PointerEventData data{Input::MousePosition(), 0};
    if (Input::GetMouseButtonDown(0)) {
        const auto hit = Raycast(data.position);
        SceneObject* object = hit ? hit->object : nullptr;
        state.pressed = object;
        state.clickTarget = HandlerAbove<IPointerClickHandler>(object);
        Send<IPointerDownHandler>(HandlerAbove<IPointerDownHandler>(object),
                                  [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    }
    // Not an else branch, so a press and release seen in the same frame still make a click.
    if (Input::GetMouseButtonUp(0)) {
        SceneObject* pressed = state.pressed.Get();
        SceneObject* clickTarget = state.clickTarget.Get();
        // Cleared before any handler runs, so the finished press is not left behind for the next
        // release.
        state = {};
        Send<IPointerUpHandler>(HandlerAbove<IPointerUpHandler>(pressed),
                                [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        const auto hit = Raycast(data.position);
        SceneObject* releasedOver = HandlerAbove<IPointerClickHandler>(hit ? hit->object : nullptr);
        // Handlers are compared, not hit objects: pressing a button's label and releasing on its
        // background still clicks, while releasing on another button does not.
        if (clickTarget && releasedOver == clickTarget)
            Send<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
}

void EventSystem::Reset() { Press() = {}; }

}  // namespace engine::ui
