/*
 * Shows the menu in one of two forms, chosen on enable from the player's hasAcceptedToS flag. The
 * accept button serves both forms: on the first request it sets the flag and raises
 * OnAcceptTosEvent, later it just closes the menu.
 */
#include "frame/menus/TermsOfServiceMenu.h"

#include "data/player/Player.h"
#include "engine/device/Device.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Methods.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<TermsOfServiceMenu, DefaultMenu>("TermsOfServiceMenu")
        .Field("TermsOfServiceURL", &TermsOfServiceMenu::TermsOfServiceURL)
        .Field("acceptButtonText", &TermsOfServiceMenu::acceptButtonText)
        .Field("descriptionText", &TermsOfServiceMenu::descriptionText);
    engine::ui::RegisterMethods<TermsOfServiceMenu>()
        .Method("LinkPressed", &TermsOfServiceMenu::LinkPressed)
        .Method("AcceptPressed", &TermsOfServiceMenu::AcceptPressed);
}

// No player yet means nobody has accepted anything.
bool TermsOfServiceMenu::HasAcceptedTermsOfService() { return Player::instance && Player::instance->hasAcceptedToS; }

void TermsOfServiceMenu::AcceptTermsOfService() {
    // Set before the event goes out, so a listener that asks HasAcceptedTermsOfService already
    // sees the player's acceptance.
    if (Player::instance) Player::instance->hasAcceptedToS = true;
    if (!OnAcceptTosEvent.Empty()) OnAcceptTosEvent.Invoke();
}

void TermsOfServiceMenu::OnEnable() {
    // The template's own texts are the first request; once accepted the menu
    // is only a way back to the terms.
    if (!HasAcceptedTermsOfService()) return;
    // Either text may be left unset in the template; it is then skipped.
    if (acceptButtonText) acceptButtonText->text = OkButtonText;
    if (descriptionText) descriptionText->text = AcceptedDescriptionText;
}

void TermsOfServiceMenu::LinkPressed() { engine::Device::OpenURL(TermsOfServiceURL); }

void TermsOfServiceMenu::AcceptPressed() {
    // Without this check, rereading the terms would raise the event again.
    if (!HasAcceptedTermsOfService()) AcceptTermsOfService();
    CloseMenu();
}
