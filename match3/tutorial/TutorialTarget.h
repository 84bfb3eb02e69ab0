// What an arrow step points at: scene objects marked as targets, found
// directly or by tag. A target the player presses while an arrow listens to
// it continues the tutorial; tappable components on it do their own part.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Cobbleton::Game::Tutorial {

class UITutorialElement;

class ITappable {
public:
    virtual ~ITappable() = default;
    virtual void OnTap() = 0;
};

class TutorialTarget : public engine::Component, public engine::ui::IPointerDownHandler {
public:
    enum class ArrowDirection : int { Up = 0, Down, Left, Right };

    ArrowDirection arrowDirection = ArrowDirection::Down;
    std::vector<std::string> tags;
    engine::Ref<engine::SceneObject> anchor;
    bool isPointable = true;
    engine::Ref<UITutorialElement> listeningTutorialElement;

    void Awake() override;
    void OnDestroy() override;
    void OnPointerDown(const engine::ui::PointerEventData& data) override;
    void Unregister();

    // The living targets, in the order they were made.
    static const std::vector<TutorialTarget*>& all();
    // The enabled targets of `all` tagged `tag`.
    static std::vector<TutorialTarget*> WithTag(const std::string& tag);
};

class TutorialTargetReference : public engine::Component {
public:
    // In a stable order, each target once.
    virtual std::vector<TutorialTarget*> GetTutorialTargets() const = 0;
};

class DirectTutorialTargetReference : public TutorialTargetReference {
public:
    engine::Ref<TutorialTarget> tutorialTarget;

    std::vector<TutorialTarget*> GetTutorialTargets() const override;
};

class TaggedTutorialTargetReference : public TutorialTargetReference {
public:
    std::vector<std::string> tutorialTargetTags;

    std::vector<TutorialTarget*> GetTutorialTargets() const override;
};

}  // namespace Cobbleton::Game::Tutorial
