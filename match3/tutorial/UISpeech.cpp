/*
 * Fills the speech bubble from a step and reveals its text over time. ShowStep picks the portrait,
 * stores the full text and resets the count; Update then advances the count and writes the label.
 * OnTap only moves the count to the end, leaving the label to the next Update.
 */
#include "match3/tutorial/UISpeech.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Methods.h"
#include "match3/core/SceneInstance.h"
#include "match3/tutorial/SpeechStep.h"

namespace Cobbleton::Game::Tutorial {

UISpeech* UISpeech::instance() { return Core::SceneInstance<UISpeech>::Get(); }
void UISpeech::Awake() { Core::SceneInstance<UISpeech>::Claim(this); }
void UISpeech::OnDestroy() { Core::SceneInstance<UISpeech>::Release(this); }

void UISpeech::Show(SpeechStep* step, bool tappable) {
    if (step && step->showInCenter && speechBox && screenCenterPosition) {
        // Anchors and position are copied together, since an anchored position means a different
        // place under other anchors.
        speechBox->anchorMin = screenCenterPosition->anchorMin;
        speechBox->anchorMax = screenCenterPosition->anchorMax;
        speechBox->anchoredPosition = screenCenterPosition->anchoredPosition;
    }
    ShowStep(step);
    if (tapCollector) tapCollector->SetActive(tappable);
}

void UISpeech::ShowStep(TutorialStep* step) {
    UITutorialElement::ShowStep(step);
    // A step of another type, or null, gives a null speech: the portrait stays as it was and the
    // text becomes empty.
    auto* speech = dynamic_cast<SpeechStep*>(step);
    if (speech && speech->characterProfile && portrait) {
        const auto portraits = speech->characterProfile->portraitSpritesByExpression();
        if (!portraits.empty()) {
            // The choice falls from the wanted expression to Neutral, then to the first pair.
            auto it = portraits.find(speech->expression);
            if (it == portraits.end()) it = portraits.find(CharacterProfile::Expression::Neutral);
            if (it == portraits.end()) {
                // "The first one": the first pair as authored, not the lowest expression.
                const auto& pairs = speech->characterProfile->expressionPortraitPairs;
                portrait->sprite = pairs.front().portrait;
            } else {
                portrait->sprite = it->second;
            }
        }
    }
    completeText = speech ? speech->speechText : std::string();
    if (speechText) speechText->text.clear();
    // Starts the reveal over; a count left from a longer text would show the new one at once.
    charactersShown = 0;
}

void UISpeech::Update() {
    if (!speechText) return;
    if (completeText.empty()) {
        speechText->text.clear();
        return;
    }
    const auto length = static_cast<float>(completeText.size());
    if (charactersShown < length) {
        // At 150 characters a second, 300 characters take 2 seconds, and a frame of 0.02 seconds
        // adds 3.
        charactersShown += static_cast<float>(engine::Time::DeltaTime()) * RevealCharactersPerSecond;
        // Capped one short of the end, so the finished state is left to the branch below, on the
        // frame after the count reaches the length. A text of a single character therefore keeps n
        // at 0 and the label empty until then.
        const int n = std::min(static_cast<int>(charactersShown), static_cast<int>(completeText.size()) - 1);
        // Past the first character the label holds the whole text, the part
        // not yet revealed included, so the bubble's layout never jumps.
        if (n <= 0)
            speechText->text.clear();
        else
            speechText->text = completeText;
        return;
    }
    speechText->text = completeText;
    // Reached on every frame once the text is complete, which StopAudio allows by acting only on a
    // source that is playing.
    StopAudio();
}

void UISpeech::Hide() {
    UITutorialElement::Hide();
    StopAudio();
}

void UISpeech::OnTap() {
    const auto length = static_cast<float>(completeText.size());
    // Once everything is shown, a further tap here does nothing.
    if (charactersShown < length) {
        charactersShown = length;
        StopAudio();
    }
}

void UISpeech::StopAudio() {
    if (audioSource && audioSource->IsPlaying()) {
        audioSource->Stop();
        audioSource = nullptr;
    }
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<UISpeech, UITutorialElement>("Cobbleton.Game.Tutorial.UISpeech")
        .Field("portrait", &UISpeech::portrait)
        .Field("speechText", &UISpeech::speechText)
        .Field("tapCollector", &UISpeech::tapCollector)
        .Field("speechBox", &UISpeech::speechBox)
        .Field("audioSource", &UISpeech::audioSource)
        .Field("charactersPerSecond", &UISpeech::charactersPerSecond)
        .Field("screenCenterPosition", &UISpeech::screenCenterPosition);
    engine::ui::RegisterMethods<UISpeech>().Method("OnTap", &UISpeech::OnTap);
}

}  // namespace Cobbleton::Game::Tutorial
