/*
 * Keeps the popup stack and the panel stack in step while popups open, close and answer the back
 * key. PlacePopup builds a panel and a popup, and OpenPopupAsync then pushes both at the same
 * index of currentPopups and _popupPanels, so whatever removes an entry from one must remove it
 * from the other. currentPanels also holds panels that belong to no popup. A removed panel leaves
 * the stack at once but its object lives on until its fade-out ends.
 */
#include "match3/scenes/BaseScene.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/ui/RectTransform.h"
#include "match3/analytics/EventLogger.h"
#include "match3/popups/ExitGamePopup.h"
#include "match3/popups/Popup.h"
#include "match3/scenes/GameScene.h"

namespace Cobbleton::Core {

using Logging = Game::Common::EventLogger::Match3LoggingEvent;

// Null also when the top entry's object is gone or carries no Popup component; entries below it
// are not tried.
Popup* BaseScene::TopPopup() const {
    if (currentPopups.empty() || !currentPopups.back()) return nullptr;
    return currentPopups.back()->GetComponent<Popup>();
}

BaseScene::Placed BaseScene::PlacePopup(const std::string& popupName, bool darkenBackground) {
    const engine::Template* source = engine::Resources::LoadTemplate(popupName);
    // Checked before the panel is pushed, so a missing template leaves the screen undarkened.
    if (!source) {
        engine::Log::Error("Cannot open the popup {0}: there is no such template", popupName);
        return {};
    }
    Placed placed;
    if (darkenBackground) {
        PushBlackPanel();
        placed.panel = currentPanels.back();
    }
    engine::SceneObject* parent = canvas ? &canvas->GetObject() : nullptr;
    placed.popup = engine::Instantiate(*source, parent);
    // Takes back the panel pushed above. With darkenBackground false the panel is null and
    // RemovePanel ignores it.
    if (!placed.popup) {
        RemovePanel(placed.panel);
        return {};
    }
    placed.popup->SetParent(parent, false);
    // Set before the opener's action runs, so that action can already reach the scene through the
    // popup.
    if (auto* popup = placed.popup->GetComponent<Popup>()) popup->parentScene = this;
    return placed;
}

void BaseScene::ClosePopup() {
    if (currentPopups.empty()) return;
    // Both references are copied first, since the pops below destroy the ones held in the stacks.
    const engine::Ref<engine::SceneObject> entry = currentPopups.back();
    const engine::Ref<engine::SceneObject> panel = _popupPanels.back();
    currentPopups.pop_back();
    _popupPanels.pop_back();
    if (entry) RemovePanel(panel);
}

// Matches by object identity from the top down and erases the same index from both stacks. A popup
// that is not on the stack changes nothing.
void BaseScene::ClosePopup(const engine::SceneObject& popup) {
    for (std::size_t i = currentPopups.size(); i-- > 0;) {
        if (currentPopups[i].Get() != &popup) continue;
        const engine::Ref<engine::SceneObject> panel = _popupPanels[i];
        currentPopups.erase(currentPopups.begin() + static_cast<std::ptrdiff_t>(i));
        _popupPanels.erase(_popupPanels.begin() + static_cast<std::ptrdiff_t>(i));
        RemovePanel(panel);
        return;
    }
}

void BaseScene::CloseCurrentPopup() {
    if (Popup* popup = TopPopup()) popup->Close();
}

void BaseScene::PushBlackPanel() {
    engine::SceneObject* parent = canvas ? &canvas->GetObject() : nullptr;
    engine::SceneObject* panel = engine::SceneObject::Create("Panel", parent);
    auto* rect = panel->AddComponent<engine::ui::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the panel over its whole parent,
    // whatever the parent's size.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {0, 0};
    auto* image = panel->AddComponent<engine::ui::Image>();
    // Starts fully transparent; FadeIn raises the alpha from here.
    image->color = engine::Color{0, 0, 0, 0};
    panel->SetParent(parent, false);
    currentPanels.emplace_back(panel);
    StartCoroutine(FadeIn(image, PanelFadeSeconds));
}

void BaseScene::PopBlackPanel() {
    if (currentPanels.empty()) return;
    // The top panel that no open popup owns (the one pushed for a menu over
    // the level); a popup's own panel goes only with its popup.
    for (std::size_t i = currentPanels.size(); i-- > 0;) {
        const engine::Ref<engine::SceneObject> panel = currentPanels[i];
        // A panel whose object is gone has nothing to fade, so dropping its entry is the whole
        // pop.
        if (!panel) {
            currentPanels.erase(currentPanels.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
        if (std::find(_popupPanels.begin(), _popupPanels.end(), panel) != _popupPanels.end()) continue;
        RemovePanel(panel);
        return;
    }
    RemovePanel(currentPanels.back());
}

void BaseScene::RemovePanel(const engine::Ref<engine::SceneObject>& panel) {
    if (!panel) return;
    // The entry goes now rather than after the fade, so later pushes and pops do not meet a panel
    // that is already leaving.
    const auto found = std::find(currentPanels.begin(), currentPanels.end(), panel);
    if (found != currentPanels.end()) currentPanels.erase(found);
    engine::SceneObject* object = panel.Get();
    auto* image = object->GetComponent<engine::ui::Image>();
    // Without an image there is nothing to fade, and the panel is destroyed at once.
    if (!image) {
        engine::Destroy(object);
        return;
    }
    engine::Ref<engine::SceneObject> doomed(object);
    // The action holds a reference and tests it, because the panel may be destroyed by something
    // else during the fade.
    StartCoroutine(FadeOut(image, PanelFadeSeconds, [doomed] {
        if (doomed) engine::Destroy(doomed.Get());
    }));
}

void BaseScene::HandleAndroidBackButton() {
    if (IgnoresBackButton()) return;
    if (currentPopups.empty()) {
        // Null when this scene is not a level scene; the log call receives it as it is.
        const auto* level = dynamic_cast<const Game::Scenes::GameScene*>(this);
        // The quit event is logged from the opened action, so it is recorded once the popup exists
        // and not at the key press.
        OpenPopup<Game::Popups::ExitGamePopup>("Popups/ExitGamePopup", [level](Game::Popups::ExitGamePopup*) {
            Game::Common::EventLogger::instance().LogCustomEvent(Logging::ConfirmQuit, level);
        });
        return;
    }
    const auto& top = currentPopups.back();
    if (!top) return;
    auto* popup = top->GetComponent<Popup>();
    // A popup that refuses the key still uses it up: nothing beneath it closes and no exit popup
    // opens.
    if (popup && popup->ValidForAndroidBackButton()) popup->Close();
}

// Each frame writes the alpha for the t reached so far and only then moves
// t on, so the last write comes one frame before t reaches 1.
engine::Coroutine BaseScene::FadeIn(engine::Ref<engine::ui::Image> image, float seconds) {
    if (!image) co_return;
    const float from = image->color.a;
    float t = 0;
    while (t < 1) {
        // Tested again after each wait, since the image can be destroyed between frames.
        if (!image) co_return;
        // With frames of 0.05 s and a fade of 0.2 s, t takes 0, 0.25, 0.5 and 0.75, so from alpha
        // 0 the writes are about 0, 0.21, 0.43 and 0.64.
        image->color.a = from + (PanelAlpha - from) * t;
        co_await engine::NextFrame{};
        t += static_cast<float>(engine::Time::DeltaTime()) / seconds;
    }
}

engine::Coroutine BaseScene::FadeOut(engine::Ref<engine::ui::Image> image, float seconds,
                                     std::function<void()> onComplete) {
    if (!image) co_return;
    // Starts from the alpha reached so far, so a panel removed before it is fully dark does not
    // jump to full darkness first.
    const float from = image->color.a;
    float t = 0;
    while (t < 1) {
        // Ending here skips onComplete, which runs after the loop has finished.
        if (!image) co_return;
        image->color.a = from + (0 - from) * t;
        co_await engine::NextFrame{};
        t += static_cast<float>(engine::Time::DeltaTime()) / seconds;
    }
    if (onComplete) onComplete();
}

}  // namespace Cobbleton::Core
