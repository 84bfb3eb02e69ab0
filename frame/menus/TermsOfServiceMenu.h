// Asks the player to accept the terms of service and privacy policy, and lets
// them reread the terms later. Acceptance is the player's saved flag and is
// never withdrawn; once given, the menu reads as a reminder with an "OK"
// button. Until it is given, nothing is sent to the event service.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "engine/ui/Text.h"
#include "frame/menus/DefaultMenu.h"

class TermsOfServiceMenu : public DefaultMenu {
public:
    using AcceptTos = engine::Event<>;

    static constexpr const char* OkButtonText = "OK";
    static constexpr const char* AcceptedDescriptionText =
        "You can view our Terms of Service and Privacy Policy, linked below.";
    static constexpr const char* TermsOfServiceKey = "AcceptedTermsOfService";
    static inline AcceptTos OnAcceptTosEvent;

    std::string TermsOfServiceURL;
    engine::Ref<engine::ui::Text> acceptButtonText;
    engine::Ref<engine::ui::Text> descriptionText;

    static bool HasAcceptedTermsOfService();

    void OnEnable() override;
    void LinkPressed();
    void AcceptPressed();

private:
    static void AcceptTermsOfService();
};
