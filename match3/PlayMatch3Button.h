// The meta game HUD's play button: it shows the level the next switch would
// load, greys itself when no such level ships, and on a press enters the
// level, or asks for lives first, or says every level has been played.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class PlayMatch3Button : public engine::Component {
public:
    engine::Ref<engine::ui::Text> levelField;
    engine::Ref<engine::ui::Button> playButton;
    bool hasAnActiveAlert = false;

    void Update() override;
    void PlayPressed();
};
