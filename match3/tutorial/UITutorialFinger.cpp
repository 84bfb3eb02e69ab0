/*
 * Checks a tutorial move against the board and loops a finger animation over its cells.
 * AreValidMoves tests the cells, Show looks up their tile positions and starts Animate, and
 * Animate runs until Hide or another Show stops it. The loop has no end of its own, so the handle
 * in _animation ties these methods together. Show tests only that each cell has two coordinates,
 * so bounds and holes have to be settled with AreValidMoves first.
 */
#include "match3/tutorial/UITutorialFinger.h"

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/types/TypeRegistry.h"
#include "match3/board/GameBoard.h"
#include "match3/core/SceneInstance.h"

namespace Cobbleton::Game::Tutorial {

UITutorialFinger* UITutorialFinger::instance() { return Core::SceneInstance<UITutorialFinger>::Get(); }

void UITutorialFinger::Awake() {
    if (!Core::SceneInstance<UITutorialFinger>::Claim(this)) return;
    SetImageShown(false);
}

void UITutorialFinger::OnDestroy() { Core::SceneInstance<UITutorialFinger>::Release(this); }

// Both halves meet at 0.5: t = 0.25 gives 4 * 0.015625 = 0.0625, and t = 0.75 gives f = 0.5 and 1
// - 0.125 / 2 = 0.9375.
float CubicEaseInOut(float t) {
    if (t < 0.5f) return 4 * t * t * t;
    const float f = -2 * t + 2;
    return 1 - f * f * f / 2;
}

bool UITutorialFinger::AreValidMoves(const std::vector<int>& start, const std::vector<int>& end) const {
    // Two empty lists mean no move was set, which is refused without an error in the log.
    if (start.empty() && end.empty()) return false;
    if (start.size() != 2) {
        engine::Log::Error("Invalid Empty Start Move specified for Tutorial");
        return false;
    }
    if (end.size() != 2) {
        engine::Log::Error("Invalid Empty End Move specified for Tutorial");
        return false;
    }
    const auto* gameBoard = board.Get();
    // With no board or level both sizes are 0, so no coordinate passes the bounds test and
    // gameBoard is not dereferenced below.
    const int width = gameBoard && gameBoard->level ? gameBoard->level->width : 0;
    const int height = gameBoard && gameBoard->level ? gameBoard->level->height : 0;
    auto inside = [](int v, int size) { return v >= 0 && v <= size - 1; };
    if (!inside(start[0], width) || !inside(end[0], width) || !inside(start[1], height) || !inside(end[1], height)) {
        engine::Log::Error(
            "Invalid Coordinates specified for Tutorial Start Move or End Move.  Coordinates out of bounds.");
        return false;
    }
    if (!gameBoard->GetTile(start[0], start[1]) || !gameBoard->GetTile(end[0], end[1])) {
        engine::Log::Error("Invalid Coordinates specified for Tutorial Start Move or End Move.  Tile is a hole.");
        return false;
    }
    return true;
}

void UITutorialFinger::Show(const std::vector<int>& start, const std::vector<int>& end) {
    auto* gameBoard = board.Get();
    if (!gameBoard || start.size() != 2 || end.size() != 2) return;
    const auto from = gameBoard->tilePositions.at(gameBoard->GetTileIndex(start[0], start[1]));
    const auto to = gameBoard->tilePositions.at(gameBoard->GetTileIndex(end[0], end[1]));
    if (imageContainer) imageContainer->SetPosition(from);
    // One cell given twice reads the same stored position twice, so exact float comparison is
    // enough to tell a double tap from a swap.
    const bool doubleTap = from.x == to.x && from.y == to.y && from.z == to.z;
    StopCoroutine(_animation);
    _animation = StartCoroutine(Animate(from, to, doubleTap, doubleTap ? doubleTapTime : swapTime));
}

void UITutorialFinger::Hide() {
    // Left running, the loop would enable the image again after its next pause.
    StopCoroutine(_animation);
    _animation = {};
    SetTrigger("Hide");
    if (doubleTapParticleSystem) doubleTapParticleSystem->GetObject().SetActive(false);
}

engine::Coroutine UITutorialFinger::Animate(engine::Vector3 from, engine::Vector3 to, bool doubleTap, float duration) {
    const char* trigger = doubleTap ? "DoubleTap" : "Swap";
    SetTrigger(trigger);
    auto playParticles = [this, doubleTap] {
        if (!doubleTap || !doubleTapParticleSystem) return;
        doubleTapParticleSystem->GetObject().SetActive(true);
        doubleTapParticleSystem->Play();
    };
    playParticles();
    for (;;) {
        // A duration of 0 skips this loop, so t / duration never divides by zero.
        for (float t = 0; t < duration; t += static_cast<float>(engine::Time::DeltaTime())) {
            const float e = CubicEaseInOut(t / duration);
            if (imageContainer)
                imageContainer->SetPosition({from.x + (to.x - from.x) * e, from.y + (to.y - from.y) * e, 0});
            co_await engine::NextFrame{};
        }
        SetImageShown(false);
        if (doubleTap && doubleTapParticleSystem) doubleTapParticleSystem->Stop();
        co_await engine::WaitForSeconds{loopIntervalTime};
        // With a positive duration no frame passes between this and the next pass's first step,
        // where t = 0 puts the container back on the start cell, so the finger does not flash at
        // the end cell.
        SetImageShown(true);
        SetTrigger(trigger);
        playParticles();
    }
}

void UITutorialFinger::SetImageShown(bool shown) {
    if (image) image->SetEnabled(shown);
}

void UITutorialFinger::SetTrigger(const char* trigger) {
    if (animator) animator->SetTrigger(trigger);
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<UITutorialFinger>("Cobbleton.Game.Tutorial.UITutorialFinger")
        .Field("board", &UITutorialFinger::board)
        .Field("imageContainer", &UITutorialFinger::imageContainer)
        .Field("image", &UITutorialFinger::image)
        .Field("animator", &UITutorialFinger::animator)
        .Field("doubleTapParticleSystem", &UITutorialFinger::doubleTapParticleSystem)
        .Field("loopIntervalTime", &UITutorialFinger::loopIntervalTime)
        .Field("swapTime", &UITutorialFinger::swapTime)
        .Field("doubleTapTime", &UITutorialFinger::doubleTapTime);
}

}  // namespace Cobbleton::Game::Tutorial
