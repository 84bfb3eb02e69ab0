// The alert dialog every part of the game uses: a message with one centred
// button, or a yes/no question with confirm and decline. Each button runs its
// action, if any, then closes the alert; the close control runs the action
// the form chose for it. The back key closes it without running any.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/menus/DefaultMenu.h"

class AlertMenu : public DefaultMenu {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::ui::Text> TitleText;
    engine::Ref<engine::ui::Text> MessageText;
    engine::Ref<engine::ui::Button> CenteredConfirmButton;
    engine::Ref<engine::ui::Button> ConfirmButton;
    engine::Ref<engine::ui::Button> DeclineButton;

    void InitializeMessageAlert(const std::string& title, const std::string& message, Action confirm);
    void InitializeConfirmDeclineAlert(const std::string& title, const std::string& message, Action confirm,
                                       Action decline);

    void ConfirmPressed();
    void DeclinePressed();
    void ClosePressed();

    bool IsInitialized() const { return _initialized; }

private:
    void SetTexts(const std::string& title, const std::string& message);
    void RunThenClose(const Action& action);

    bool _initialized = false;
    Action _confirmAction;
    Action _declineAction;
    Action _closeAction;
};
