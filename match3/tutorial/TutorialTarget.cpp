/*
 * Keeps one list of living targets, which Awake fills and OnDestroy empties, and finds targets in
 * it by tag. The two reference kinds offer the same lookup: one returns a fixed target, the other
 * gathers the targets of several tags. A press on a target passes to the element listening to it,
 * if there is one.
 */
#include "match3/tutorial/TutorialTarget.h"

#include <algorithm>

#include "engine/types/TypeRegistry.h"
#include "match3/tutorial/UITutorialElement.h"

namespace Cobbleton::Game::Tutorial {

namespace {

std::vector<TutorialTarget*>& Living() {
    // Being local to the function, the list is built on first use, whatever order other static
    // objects are set up in.
    static std::vector<TutorialTarget*> targets;
    return targets;
}

}  // namespace

void TutorialTarget::Awake() { Living().push_back(this); }
void TutorialTarget::OnDestroy() { Unregister(); }
// Removing a target that is no longer listed does nothing, so calling this ahead of OnDestroy is
// harmless.
void TutorialTarget::Unregister() { std::erase(Living(), this); }

// This is the live list, not a copy: it changes as targets awake or are destroyed, so a loop over
// it must not cause either.
const std::vector<TutorialTarget*>& TutorialTarget::all() { return Living(); }

std::vector<TutorialTarget*> TutorialTarget::WithTag(const std::string& tag) {
    std::vector<TutorialTarget*> out;
    for (auto* target : Living())
        if (target->Enabled() && std::find(target->tags.begin(), target->tags.end(), tag) != target->tags.end())
            out.push_back(target);
    return out;
}

void TutorialTarget::OnPointerDown(const engine::ui::PointerEventData&) {
    UITutorialElement* element = listeningTutorialElement.Get();
    if (!element) return;
    // Cleared before Continue, so one press continues once, and a listener set during Continue is
    // not wiped out afterwards.
    listeningTutorialElement = nullptr;
    element->Continue();
}

std::vector<TutorialTarget*> DirectTutorialTargetReference::GetTutorialTargets() const {
    // The target is returned even when disabled, unlike in the lookup by tag.
    if (auto* target = tutorialTarget.Get()) return {target};
    return {};
}

std::vector<TutorialTarget*> TaggedTutorialTargetReference::GetTutorialTargets() const {
    std::vector<TutorialTarget*> out;
    // Order follows the tag list first, then the order of awakening. A target carrying both the
    // first and second tag appears once, among those of the first.
    for (const auto& tag : tutorialTargetTags)
        for (auto* target : TutorialTarget::WithTag(tag))
            if (std::find(out.begin(), out.end(), target) == out.end()) out.push_back(target);
    return out;
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<TutorialTarget>("Cobbleton.Game.Tutorial.TutorialTarget")
        .Field("arrowDirection", &TutorialTarget::arrowDirection)
        .Field("tags", &TutorialTarget::tags)
        .Field("anchor", &TutorialTarget::anchor)
        .Field("isPointable", &TutorialTarget::isPointable);
    engine::RegisterComponent<TutorialTargetReference>("Cobbleton.Game.Tutorial.TutorialTargetReference");
    engine::RegisterComponent<DirectTutorialTargetReference, TutorialTargetReference>(
        "Cobbleton.Game.Tutorial.DirectTutorialTargetReference")
        .Field("tutorialTarget", &DirectTutorialTargetReference::tutorialTarget);
    engine::RegisterComponent<TaggedTutorialTargetReference, TutorialTargetReference>(
        "Cobbleton.Game.Tutorial.TaggedTutorialTargetReference")
        .Field("tutorialTargetTags", &TaggedTutorialTargetReference::tutorialTargetTags);
}

}  // namespace Cobbleton::Game::Tutorial
