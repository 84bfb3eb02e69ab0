/*
 * Points an arrow at a tutorial target and keeps it there. Show stores the target, and
 * UpdateArrow, run at once and again on each fixed step, picks the graphic for the direction and
 * places the arrow, so it follows a target that moves. UI targets are covered by their screen
 * rectangle; world targets are projected through the main camera. When the target is gone, the
 * arrow hides.
 */
#include "match3/tutorial/UITutorialArrow.h"

#include "engine/render/Camera.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Methods.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#include "match3/core/SceneInstance.h"
#include "match3/tutorial/TutorialTarget.h"

namespace Cobbleton::Game::Tutorial {

namespace {

// World targets: the arrow sits this far above the anchor, at this size.
constexpr float WorldTargetRaise = 5;
constexpr float WorldTargetArrowSize = 100;

// Places `rt` so that its pivot is at `screen` (pixels) and its size is `size` (canvas units).
void PlaceOnScreen(engine::ui::RectTransform& rt, engine::Vector2 screen, engine::Vector2 size) {
    engine::SceneObject* parent = rt.GetObject().Parent();
    if (!parent) return;
    const auto parentScreen = engine::ui::UiTree::ScreenRectOf(*parent);
    const auto parentUnits = engine::ui::RectOf(*parent);
    // Both widths are needed for the scale, and a zero in either would lead to a division by zero.
    if (parentUnits.w <= 0 || parentScreen.w <= 0) return;
    // Pixels per canvas unit, taken from the width and used for both axes. A parent 1080 pixels
    // wide and 540 units wide gives 2, so a screen x of 300, with the parent starting at 0,
    // becomes 150 units.
    const float scale = parentScreen.w / parentUnits.w;
    // Canvas units are y up from the parent's bottom-left corner.
    const float lx = (screen.x - parentScreen.x) / scale;
    const float ly = (parentScreen.y + parentScreen.h - screen.y) / scale;
    // Joining the anchors in one point lets the position be measured from that point alone. With
    // the anchor at 0.5 in a parent 540 units wide, 150 becomes 150 - 270 = -120.
    rt.anchorMax = rt.anchorMin;
    rt.anchoredPosition = {lx - rt.anchorMin.x * parentUnits.w, ly - rt.anchorMin.y * parentUnits.h};
    rt.SetSize(size);
}

}  // namespace

UITutorialArrow* UITutorialArrow::instance() { return Core::SceneInstance<UITutorialArrow>::Get(); }
void UITutorialArrow::Awake() { Core::SceneInstance<UITutorialArrow>::Claim(this); }
void UITutorialArrow::OnDestroy() { Core::SceneInstance<UITutorialArrow>::Release(this); }
void UITutorialArrow::FixedUpdate() { UpdateArrow(); }

void UITutorialArrow::Show(TutorialTarget* pointAt, TutorialStep* step, bool tapToContinue) {
    // Makes a press on the target itself continue the tutorial, through its OnPointerDown.
    if (tapToContinue && pointAt) pointAt->listeningTutorialElement = this;
    // Must be set before UpdateArrow, which reads it and hides the arrow when it is empty.
    target = pointAt;
    UpdateArrow();
    ShowStep(step);
}

void UITutorialArrow::UpdateArrow() {
    TutorialTarget* pointAt = target.Get();
    if (!pointAt) {
        // Repeats on each fixed step while there is no target, so Hide has to bear being called
        // again and again.
        Hide();
        return;
    }
    const auto direction = pointAt->arrowDirection;
    using D = TutorialTarget::ArrowDirection;
    const std::pair<engine::Ref<engine::SceneObject>, D> arrows[] = {
        {upArrow, D::Up}, {downArrow, D::Down}, {leftArrow, D::Left}, {rightArrow, D::Right}};
    // At most one graphic stays on, the one matching the target's direction.
    for (const auto& [arrow, d] : arrows)
        if (arrow) arrow->SetActive(d == direction);

    if (auto* rt = GetObject().GetComponent<engine::ui::RectTransform>()) {
        if (auto* targetRect = pointAt->GetObject().GetComponent<engine::ui::RectTransform>()) {
            // Pivots count y upwards and the screen counts it downwards, hence 1 - pivot.y. A
            // rectangle at (100, 200), 80 by 40, with pivot (0.5, 1) gives (140, 200), the middle
            // of its top edge.
            const auto r = engine::ui::UiTree::ScreenRectOf(pointAt->GetObject());
            // The point of the target's rectangle where the arrow's pivot goes: the arrow covers the target.
            const engine::Vector2 screen{r.x + rt->pivot.x * r.w, r.y + (1 - rt->pivot.y) * r.h};
            const auto size = targetRect->Size();
            PlaceOnScreen(*rt, screen, size);
        } else if (const auto* camera = engine::render::Camera::Main()) {
            // The anchor is optional; without one the target's own position is used.
            const engine::SceneObject* anchorObject = pointAt->anchor ? pointAt->anchor.Get() : &pointAt->GetObject();
            engine::Vector3 world = anchorObject->Position();
            // Raised in world units before projection, so the gap in pixels depends on the camera,
            // while the arrow's size is fixed in canvas units.
            world.y += WorldTargetRaise;
            PlaceOnScreen(*rt, camera->WorldToScreenPoint(world), {WorldTargetArrowSize, WorldTargetArrowSize});
        }
    }
    // A target that is not pointable is still followed, so the arrow appears in the right place if
    // the flag turns on later.
    if (root) root->SetActive(pointAt->isPointable);
}

void UITutorialArrow::Hide() {
    // Without this the next fixed step would find the target and could switch root on again.
    target = nullptr;
    UITutorialElement::Hide();
}

void UITutorialArrow::OnTap() {
    TutorialTarget* pointAt = target.Get();
    if (!pointAt) return;
    // Passes the tap to the tappable components on the target; it does not continue the tutorial,
    // which OnPointerDown of the target does.
    for (auto* component : pointAt->GetObject().LiveComponents())
        if (auto* tappable = dynamic_cast<ITappable*>(component)) tappable->OnTap();
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<UITutorialArrow, UITutorialElement>("Cobbleton.Game.Tutorial.UITutorialArrow")
        .Field("upArrow", &UITutorialArrow::upArrow)
        .Field("downArrow", &UITutorialArrow::downArrow)
        .Field("leftArrow", &UITutorialArrow::leftArrow)
        .Field("rightArrow", &UITutorialArrow::rightArrow);
    engine::ui::RegisterMethods<UITutorialArrow>().Method("OnTap", &UITutorialArrow::OnTap);
}

}  // namespace Cobbleton::Game::Tutorial
