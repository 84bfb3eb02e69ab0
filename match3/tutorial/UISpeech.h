// The speech bubble: the speaker's portrait and the text, revealed at a fixed
// rate. A tap on the bubble shows the rest at once; the tap collector, shown
// for steps that wait for the player, continues the tutorial.
#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match3/tutorial/UITutorialElement.h"

namespace Cobbleton::Game::Tutorial {

class SpeechStep;

class UISpeech : public UITutorialElement {
public:
    static constexpr float RevealCharactersPerSecond = 150;

    static UISpeech* instance();
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    engine::Ref<engine::ui::Image> portrait;
    engine::Ref<engine::ui::Text> speechText;
    engine::Ref<engine::SceneObject> tapCollector;
    engine::Ref<engine::ui::RectTransform> speechBox;
    engine::Ref<engine::audio::AudioSource> audioSource;
    std::string completeText;
    float charactersShown = 0;
    float charactersPerSecond = RevealCharactersPerSecond;  // the reveal uses the fixed rate, whatever this says
    engine::Ref<engine::ui::RectTransform> screenCenterPosition;

    void Show(SpeechStep* step, bool tappable);
    void ShowStep(TutorialStep* step) override;
    void Hide() override;
    void OnTap();
    void StopAudio();
};

}  // namespace Cobbleton::Game::Tutorial
