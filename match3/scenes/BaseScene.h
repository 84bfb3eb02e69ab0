// The base of a scene that shows popups: the stack of open popups and the
// stack of black panels that darken what lies under them, both on the scene's
// canvas. A popup is a template under the built-in resources "Popups/",
// loaded on a later frame and placed over a panel of its own; the back key
// closes the top popup when that popup takes it. What each popup does is the
// popup's business.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Coroutine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace Cobbleton::Core {

class Popup;

class BaseScene : public engine::Component {
public:
    // How dark a black panel gets: 220 of 256, not 0.86.
    static constexpr float PanelAlpha = 220.0f / 256.0f;
    static constexpr float PanelFadeSeconds = 0.2f;

    engine::Ref<engine::ui::Canvas> canvas;
    std::vector<engine::Ref<engine::SceneObject>> currentPopups;  // top = back
    std::vector<engine::Ref<engine::SceneObject>> currentPanels;  // top = back

    // Opens the popup template at `popupName` over a new black panel on a
    // later frame; `onOpened` runs with the popup's T before the popup's
    // first frame and before it is on the stack.
    template <class T>
    void OpenPopup(const std::string& popupName, std::function<void(T*)> onOpened = {}, bool darkenBackground = true) {
        StartCoroutine(OpenPopupAsync<T>(popupName, std::move(onOpened), darkenBackground));
    }

    // Takes the top popup off the stack with its panel; the popup's own Close destroys it.
    void ClosePopup();
    // Takes this popup's own entry and panel off the stacks, wherever they
    // are: a popup closing itself under another must not take the top one.
    void ClosePopup(const engine::SceneObject& popup);
    void CloseCurrentPopup();
    void PushBlackPanel();
    void PopBlackPanel();
    void HandleAndroidBackButton();

    engine::Coroutine FadeIn(engine::Ref<engine::ui::Image> image, float seconds);
    engine::Coroutine FadeOut(engine::Ref<engine::ui::Image> image, float seconds, std::function<void()> onComplete);

    bool HasOpenPopup() const { return !currentPopups.empty(); }
    // The popup component of the top entry; null with none open.
    Popup* TopPopup() const;
    // Whether a popup with a component of type T is anywhere on the stack.
    template <class T>
    bool HasPopupOfType() const {
        for (const auto& entry : currentPopups)
            if (entry && entry->GetComponent<T>()) return true;
        return false;
    }

protected:
    // A scene that must not be left by the back key at this moment answers true.
    virtual bool IgnoresBackButton() const { return false; }

private:
    template <class T>
    engine::Coroutine OpenPopupAsync(std::string popupName, std::function<void(T*)> onOpened, bool darkenBackground);
    struct Placed {
        engine::SceneObject* popup = nullptr;
        engine::Ref<engine::SceneObject> panel;
    };
    // The loaded template placed over a new panel; no popup (logged) when the template is missing.
    Placed PlacePopup(const std::string& popupName, bool darkenBackground);
    void RemovePanel(const engine::Ref<engine::SceneObject>& panel);

    // The panel pushed for each entry of currentPopups, at the same index
    // (null for a popup opened without one).
    std::vector<engine::Ref<engine::SceneObject>> _popupPanels;
};

template <class T>
engine::Coroutine BaseScene::OpenPopupAsync(std::string popupName, std::function<void(T*)> onOpened,
                                            bool darkenBackground) {
    // The template load completes on a later frame; until then the stack
    // does not hold the popup, so two requests of one frame both open.
    co_await engine::NextFrame{};
    const Placed placed = PlacePopup(popupName, darkenBackground);
    if (!placed.popup) co_return;
    engine::Ref<engine::SceneObject> popup(placed.popup);
    if (onOpened) {
        T* typed = popup->GetComponent<T>();
        if (typed)
            onOpened(typed);
        else
            engine::Log::Error("The popup {0} has no component of the type its opener expects", popupName);
    }
    if (!popup) {  // the opened action closed it
        RemovePanel(placed.panel);
        co_return;
    }
    currentPopups.push_back(popup);
    _popupPanels.push_back(placed.panel);
}

}  // namespace Cobbleton::Core
