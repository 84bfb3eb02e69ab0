/*
 * One of the two Initialize methods picks the visible buttons and stores the actions; the press
 * methods, registered by name for the UI, later run them through RunThenClose. Before that the
 * actions are empty, and a press only closes the alert.
 */
#include "frame/menus/AlertMenu.h"

#include "engine/types/TypeRegistry.h"
#include "engine/ui/Methods.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<AlertMenu, DefaultMenu>("AlertMenu")
        .Field("TitleText", &AlertMenu::TitleText)
        .Field("MessageText", &AlertMenu::MessageText)
        .Field("CenteredConfirmButton", &AlertMenu::CenteredConfirmButton)
        .Field("ConfirmButton", &AlertMenu::ConfirmButton)
        .Field("DeclineButton", &AlertMenu::DeclineButton);
    engine::ui::RegisterMethods<AlertMenu>()
        .Method("ConfirmPressed", &AlertMenu::ConfirmPressed)
        .Method("DeclinePressed", &AlertMenu::DeclinePressed)
        .Method("ClosePressed", &AlertMenu::ClosePressed);
}

namespace {

// A template may leave a button out; it is then skipped.
void SetShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (button) button->GetObject().SetActive(shown);
}

}  // namespace

void AlertMenu::SetTexts(const std::string& title, const std::string& message) {
    if (TitleText) TitleText->text = title;
    if (MessageText) MessageText->text = message;
}

void AlertMenu::InitializeMessageAlert(const std::string& title, const std::string& message, Action confirm) {
    SetTexts(title, message);
    SetShown(CenteredConfirmButton, true);
    SetShown(ConfirmButton, false);
    SetShown(DeclineButton, false);
    // Copied here and moved on the next line; the other way round, the confirm button would be
    // left with a moved-from action. Closing a message thus counts as confirming it.
    _confirmAction = confirm;
    _closeAction = std::move(confirm);
    _initialized = true;
}

void AlertMenu::InitializeConfirmDeclineAlert(const std::string& title, const std::string& message, Action confirm,
                                              Action decline) {
    SetTexts(title, message);
    SetShown(CenteredConfirmButton, false);
    SetShown(ConfirmButton, true);
    SetShown(DeclineButton, true);
    _confirmAction = std::move(confirm);
    _declineAction = decline;
    // Closing a question counts as declining it, so both controls hold the same action.
    _closeAction = std::move(decline);
    _initialized = true;
}

void AlertMenu::RunThenClose(const Action& action) {
    // The action runs while the alert is still open, and an empty one is passed over because
    // calling it would throw.
    if (action) action();
    CloseMenu();
}

void AlertMenu::ConfirmPressed() { RunThenClose(_confirmAction); }

void AlertMenu::DeclinePressed() { RunThenClose(_declineAction); }

void AlertMenu::ClosePressed() { RunThenClose(_closeAction); }
