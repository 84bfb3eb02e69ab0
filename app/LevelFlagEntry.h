// The developer flag --level N: the game boots as usual, and once the meta
// game could take the player into a level (start-up finished, the terms of
// service accepted and their menu gone) level N is entered through the meta
// game's switch, the way the HUD's play button enters the level it offers.
// The meta game stays hidden behind the level, and leaving the level returns
// to it. When the level cannot be entered the run ends with an error line.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace app {

class LevelFlagEntry : public engine::Component {
public:
    enum class Outcome { Waiting, Entered, Failed };

    int level = 0;
    // Shared with the run, which reads it after the loop, when this object
    // may be gone. On Failed the run has been asked to quit.
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>(Outcome::Waiting);

    void Update() override;

private:
    void Fail(const char* reason);

    // Ten seconds of frames: start-up takes a few.
    static constexpr int kFramesBeforeTellingAboutStartup = 300;

    int _framesWaited = 0;
    bool _toldAboutTerms = false;
};

}  // namespace app
