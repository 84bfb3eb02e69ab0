// The board's side of the player's pointer: a press selects a piece, a drag
// onto an orthogonal neighbour swaps the two (a combo, a valid swap that
// counts a move, or a refused one that slides back), two releases on a
// power-up detonate it, and in booster mode a press applies the chosen tool.
//
// Sections: pointer and tutorial, normal play, the three swaps, double tap,
// boosters, swap visuals.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "match3/analytics/EventLogger.h"
#include "match3/board/Booster.h"
#include "match3/board/GameBoard.h"
#include "match3/board/GameBoardMatchLogic.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/FxPool.h"
#include "match3/pools/ObjectPool.h"
#include "match3/scenes/GameScene.h"
#include "match3/sound/SoundManager.h"
#include "match3/tutorial/Tutorial.h"
#include "match3/tutorial/TutorialManager.h"
#include "match3/tutorial/TutorialMask.h"
#include "match3/tutorial/TutorialStep.h"
#include "match3/ui/BuyBoosterButton.h"
#include "match3/ui/GameUi.h"

namespace Cobbleton::Game::Common {

namespace {

using Input = engine::input::Input;
using StepType = Tutorial::LevelTutorialStep::TutorialStepType;

// Two releases on one power-up within this much game time detonate it.
constexpr double DoubleTapWindowSeconds = 2.0;
// Used when a piece has no Movable or no effect settings. A refused swap takes this time twice,
// once out and once back, so 0.3 seconds in all.
constexpr float DefaultSwapTime = 0.15f;
constexpr EaseType DefaultSwapEase = EaseType::EaseInOutQuad;
constexpr const char* BrightenProperty = "Vector1_CEFBFD32";

void PlaySound(const char* name, float volume) {
    if (auto* sounds = Core::SoundManager::instance()) sounds->PlaySound(name, false, volume);
}

// Does nothing for a null or inactive piece, so callers can pass selectedTile without a check even
// when nothing is selected.
void FireTrigger(GameBoard::TileObject tile, const char* trigger) {
    if (!tile || !tile->ActiveInHierarchy()) return;
    if (auto* animator = tile->GetComponent<engine::ui::Animator>()) animator->SetTrigger(trigger);
}

// The swaps raise the dragged piece to order 1 so that it is drawn over the one it passes, and put
// it back to 0 when it lands.
void SetSortingOrder(GameBoard::TileObject tile, int order) {
    if (!tile) return;
    if (auto* renderer = tile->GetComponent<engine::render::Renderer>()) renderer->sortingOrder = order;
}

void LogMove(const GameBoard& board) {
    EventLogger::instance().LogCustomEvent(EventLogger::Match3LoggingEvent::Move, board.gameScene.Get());
}

Tutorial::Tutorial* LevelTutorial() {
    auto* manager = Tutorial::TutorialManager::instance();
    return manager ? manager->levelTutorial.Get() : nullptr;
}

// False when there is no tutorial manager or no level tutorial, so play without a tutorial takes
// the plain course everywhere this is asked.
bool CurrentTutorialStepIs(StepType type) {
    const Tutorial::Tutorial* tutorial = LevelTutorial();
    return tutorial && tutorial->CurrentTutorialStepIsType(type);
}

void HideTutorialMask() {
    if (auto* mask = TutorialMask::instance()) mask->Hide();
}

// The swap settings of the dragged piece's template, or the defaults.
std::pair<float, EaseType> SwapSettings(GameBoard::TileObject tile) {
    const auto* movable = tile ? tile->GetComponent<Movable>() : nullptr;
    if (!movable || !movable->effectSettings) return {DefaultSwapTime, DefaultSwapEase};
    return {movable->effectSettings->swapTime, movable->effectSettings->swapMove};
}

// Also true for a cell and itself, where both distances are 0; the callers have already turned
// away a target equal to the selected piece.
bool AreOrthogonalNeighbours(int ax, int ay, int bx, int by) {
    const int dx = std::abs(ax - bx);
    const int dy = std::abs(ay - by);
    return dx <= 1 && dy <= 1 && !(dx == 1 && dy == 1);
}

}  // namespace

// ---- Pointer and tutorial --------------------------------------------------------------------

GameBoard::TileObject GameBoard::GetTileObjectHitByRaycast() const {
    auto* tutorials = Tutorial::TutorialManager::instance();
    const bool tutorialActive = tutorials && tutorials->IsLevelTutorialActive();
    const engine::render::Camera* camera = engine::render::Camera::Main();
    if (!camera) return nullptr;
    // While a level tutorial is active, a piece counts only if a sprite mask lies under the
    // pointer as well. The mask may come before or after the piece in the list, so the decision
    // waits until the loop has ended.
    bool allowed = !tutorialActive;
    TileObject candidate = nullptr;
    // The colliders come in the order they were last enabled, so the last
    // piece is the one taken from its pool last: a new piece over one that
    // still shows its explosion.
    for (engine::physics::Collider2D* collider :
         engine::physics::Physics2D::OverlapScreenPoint(*camera, Input::MousePosition())) {
        engine::SceneObject& object = collider->GetObject();
        if (object.GetComponent<engine::render::SpriteMask>()) {
            allowed = true;
            continue;
        }
        if (object.CompareTag("Tile")) candidate = &object;
    }
    if (!allowed) return nullptr;
    if (tutorials && !tutorials->IsLevelTutorialWhitelistingTileObject(candidate)) return nullptr;
    return candidate;
}

void GameBoard::EndCurrentTutorialStepIfExists() {
    const Tutorial::Tutorial* tutorial = LevelTutorial();
    if (Tutorial::TutorialStep* step = tutorial ? tutorial->CurrentStep() : nullptr) step->End();
}

// ---- Normal play ---------------------------------------------------------------------------------

void GameBoard::HandleInput() {
    // During an award the pointer has one use: letting go of the button skips it. Nothing below is
    // reached, so no piece can be selected.
    if (currentlyAwarding) {
        if (Input::GetMouseButtonUp(0)) SkipAward();
        return;
    }
    // A release that falls in this time is not seen, so drag stays set after it. HandleDrag still
    // does not run then, because each of the three swaps clears selectedTile.
    if (inputLocked || currentlySwapping) return;

    if (Input::GetMouseButtonDown(0)) {
        // The press that closes a speech step is used up by it and does not select the piece under
        // the pointer.
        if (CurrentTutorialStepIs(StepType::Speech)) {
            EndCurrentTutorialStepIfExists();
            return;
        }
        drag = true;
        if (TileObject hit = GetTileObjectHitByRaycast()) {
            // The position in tiles is also the index of the cell's obstacle, so the piece is
            // looked up in the grid first. A piece that is not in the grid has no obstacle to
            // check.
            const auto cell = std::find(tiles.begin(), tiles.end(), hit);
            const Obstacle* obstacle =
                cell == tiles.end() ? nullptr : GetObstacle(static_cast<int>(cell - tiles.begin()));
            const Tile* piece = hit->GetComponent<Tile>();
            if (obstacle && !obstacle->IsInteractable()) return;
            if (!piece || !piece->PlayerSwappable() || IsEmptyBlock(hit)) return;
            selectedTile = hit;
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        drag = false;
        FireTrigger(selectedTile, "Unpressed");
        // Runs on each release that gets this far, also after a press that selected nothing,
        // because it does its own search for the piece under the pointer.
        HandlePowerUpDoubleTap();
    }
    if (drag && selectedTile) HandleDrag();
}

// Called each frame while the button is held with a piece selected, and returns without effect
// until the pointer is over another swappable piece. The swap starts as soon as it gets there, not
// when the button is let go.
void GameBoard::HandleDrag() {
    TileObject target = GetTileObjectHitByRaycast();
    const Tile* targetPiece = target ? target->GetComponent<Tile>() : nullptr;
    if (!target || target == selectedTile || !targetPiece || !targetPiece->PlayerSwappable()) return;
    FireTrigger(selectedTile, "Unpressed");

    const auto selectedCell = std::find(tiles.begin(), tiles.end(), selectedTile);
    const auto targetCell = std::find(tiles.begin(), tiles.end(), target);
    if (selectedCell == tiles.end()) {
        // The selected piece left the grid since it was pressed.
        selectedTile = nullptr;
        return;
    }
    if (targetCell == tiles.end() || !level) return;
    const int targetIdx = static_cast<int>(targetCell - tiles.begin());
    if (const Obstacle* obstacle = GetObstacle(targetIdx); obstacle && !obstacle->IsInteractable()) return;
    const int selectedIdx = static_cast<int>(selectedCell - tiles.begin());
    const int width = level->width;
    // An index is split into column and row, because neighbouring indices need not be neighbouring
    // cells. At width 8, 19 and 20 are (3, 2) and (4, 2) and may swap, while 7 and 8 are (7, 0)
    // and (0, 1) and may not.
    if (!AreOrthogonalNeighbours(selectedIdx % width, selectedIdx / width, targetIdx % width, targetIdx / width))
        return;

    TileObject selected = selectedTile;
    const auto [duration, ease] = SwapSettings(selected);
    // Asked before possibleSwaps, so two pieces that make a combo are swapped whether or not the
    // pair is in that list.
    if (engine::SceneObject* combo = comboDetector.GetComboObject(comboPool.Get(), selected->GetComponent<Tile>(),
                                                                  target->GetComponent<Tile>())) {
        ComboSwap(selected, target, combo, duration, ease);
    } else {
        // A pair is listed in one order only as far as this test cares, so both orders are
        // compared and the player may drag from either side.
        const bool possible = std::any_of(possibleSwaps.begin(), possibleSwaps.end(), [&](const Swap& swap) {
            return (swap.tileA == selected && swap.tileB == target) || (swap.tileA == target && swap.tileB == selected);
        });
        if (!possible) {
            // Returns before the sound and PerformMove below, so a refused swap costs no move.
            RefusedSwap(selected, target, duration, ease);
            return;
        }
        ValidSwap(selected, target, duration, ease);
    }
    PlaySound("TileSwap", 1.0f);
    PerformMove();
}

// ---- The three swaps -----------------------------------------------------------------------------

void GameBoard::ComboSwap(TileObject selected, TileObject other, engine::SceneObject* comboObject, float duration,
                          EaseType ease) {
    // Only the selected piece travels; the other waits in its place until the combo starts. Both
    // must be in the grid, which HandleDrag has checked, since the indices below are used without
    // a test for a failed search.
    LogMove(*this);
    if (CurrentTutorialStepIs(StepType::SwapOrDoubleTap)) HideTutorialMask();
    SetSortingOrder(selected, 1);
    currentlySwapping = true;

    const int width = level->width;
    // Both indices are taken before the cells are emptied further down, after which the grid no
    // longer leads to these pieces.
    const int selectedIdx = static_cast<int>(std::find(tiles.begin(), tiles.end(), selected) - tiles.begin());
    const int otherIdx = static_cast<int>(std::find(tiles.begin(), tiles.end(), other) - tiles.begin());

    engine::Ref<GameBoard> self(this);
    engine::Ref<engine::SceneObject> combo(comboObject);
    engine::Tweens::Move(*selected, other->Position(), duration).SetEase(ease).SetOnComplete([self, combo, selected] {
        GameBoard* board = self.Get();
        if (!board) return;
        board->currentlySwapping = false;
        // Locked in the same callback that ends the swap, so there is no frame between the two in
        // which a press would be accepted.
        board->inputLocked = true;
        SetSortingOrder(selected, 0);
        board->StartCombo(combo.Get());
        if (CurrentTutorialStepIs(StepType::SwapOrDoubleTap)) board->EndCurrentTutorialStepIfExists();
    });
    CreateSwapBrightenEffect(selected, other, duration);
    FireTrigger(selected, "Scaling");

    // The cells are emptied while the piece is still on its way, so from here on the two pieces
    // are reached through the last-selected fields and no longer through the grid.
    CreateEmptyBlock(selectedIdx % width, selectedIdx / width);
    CreateEmptyBlock(otherIdx % width, otherIdx / width);
    lastSelectedTile = selected;
    // These are the cells the pieces started from, whereas ExchangeInGrid notes the cells they end
    // up in.
    lastSelectedTileX = selectedIdx % width;
    lastSelectedTileY = selectedIdx / width;
    lastOtherSelectedTile = other;
    lastOtherSelectedTileX = otherIdx % width;
    lastOtherSelectedTileY = otherIdx / width;
    selectedTile = nullptr;
}

// Swaps the two pieces in the grid at once, while their tweens are still running. At width 8, with
// selected at 19 and other at 20, selected is noted at (4, 2) and other at (3, 2). Both indices
// must be valid, as neither is checked.
void GameBoard::ExchangeInGrid(TileObject selected, int selectedIdx, TileObject other, int otherIdx) {
    const int width = level->width;
    tiles[static_cast<std::size_t>(selectedIdx)] = other;
    tiles[static_cast<std::size_t>(otherIdx)] = selected;
    auto place = [&](TileObject object, int idx, TileObject& last, int& lastX, int& lastY, CandyColor& lastColor) {
        if (Tile* piece = object->GetComponent<Tile>()) {
            piece->x = idx % width;
            piece->y = idx / width;
        }
        last = object;
        lastX = idx % width;
        lastY = idx / width;
        // A piece that is not a Candy leaves the noted colour as it was.
        if (const auto* candy = object->GetComponent<Candy>()) lastColor = candy->color;
    };
    place(selected, otherIdx, lastSelectedTile, lastSelectedTileX, lastSelectedTileY, lastSelectedCandyColor);
    place(other, selectedIdx, lastOtherSelectedTile, lastOtherSelectedTileX, lastOtherSelectedTileY,
          lastOtherSelectedCandyColor);
    selectedTile = nullptr;
    // The list described the grid before the exchange, so it is built again once both pieces have
    // their new coordinates.
    possibleSwaps = GameBoardMatchLogic::DetectPossibleSwaps(*this);
}

// The grid changes at the start of the swap, but matches are resolved only when the dragged piece
// has landed. The tutorial follows the same split: its mask goes at the start, and its step ends
// on landing.
void GameBoard::ValidSwap(TileObject selected, TileObject other, float duration, EaseType ease) {
    LogMove(*this);
    if (CurrentTutorialStepIs(StepType::SwapOrDoubleTap)) HideTutorialMask();
    SetSortingOrder(selected, 1);
    currentlySwapping = true;

    engine::Ref<GameBoard> self(this);
    CreateSwapTweenMovement(selected, other, duration, ease, [self, selected, other] {
        GameBoard* board = self.Get();
        if (!board) return;
        board->currentlySwapping = false;
        // NOTE: input stays locked from here until the settle that follows
        // has found nothing left, so no second swap can reach pieces that
        // the resolution is about to take.
        board->inputLocked = true;
        SetSortingOrder(selected, 0);
        // Pieces that work without a match go off first, so HandleMatches then runs on a board
        // where they have already been set off.
        for (TileObject piece : {selected, other}) {
            const Tile* tile = piece->GetComponent<Tile>();
            if (tile && tile->UsableWithoutMatching()) board->ExplodeTile(piece, true, true, false, 0, 1.0f, 1);
        }
        board->StartCoroutine(board->HandleMatches(true));
        if (CurrentTutorialStepIs(StepType::SwapOrDoubleTap)) board->EndCurrentTutorialStepIfExists();
    });
    CreateSwapParticles(selected->Position(), other->Position());
    CreateSwapBrightenEffect(selected, other, duration);
    FireTrigger(selected, "Scaling");

    // The direction has to be worked out from the old indices, before the exchange. At width 8, 19
    // and 27 are both in column 3, which makes the swap vertical.
    const int selectedIdx = static_cast<int>(std::find(tiles.begin(), tiles.end(), selected) - tiles.begin());
    const int otherIdx = static_cast<int>(std::find(tiles.begin(), tiles.end(), other) - tiles.begin());
    swapDirection =
        selectedIdx % level->width == otherIdx % level->width ? SwapDirection::Vertical : SwapDirection::Horizontal;
    ExchangeInGrid(selected, selectedIdx, other, otherIdx);
}

// Shows the swap and takes it back without touching the grid, possibleSwaps or the move log.
// currentlySwapping stays set for both legs, so no other drag can start until the dragged piece is
// back.
void GameBoard::RefusedSwap(TileObject selected, TileObject other, float duration, EaseType ease) {
    SetSortingOrder(selected, 1);
    const engine::Vector3 from = selected->Position();
    const engine::Vector3 to = other->Position();
    currentlySwapping = true;

    engine::Ref<GameBoard> self(this);
    CreateSwapTweenMovement(selected, other, duration, ease, [self, selected, other, from, to, duration, ease] {
        GameBoard* board = self.Get();
        if (!board) return;
        board->CreateSwapParticles(to, from);
        // Back to the noted cells: the other piece may still be a last step
        // short of its place when this one arrives.
        engine::Tweens::Move(*selected, from, duration).SetEase(ease).SetOnComplete([self, selected, other] {
            GameBoard* back = self.Get();
            if (!back) return;
            back->currentlySwapping = false;
            SetSortingOrder(selected, 0);
            selected->GetTransform().localRotation = 0;
            other->GetTransform().localRotation = 0;
        });
        engine::Tweens::Move(*other, to, duration).SetEase(ease);
    });
    CreateSwapParticles(from, to);
    CreateSwapBrightenEffect(selected, other, duration);
    FireTrigger(selected, "Scaling");
    // Cleared although the button may still be down, or the held drag would start the same refused
    // swap again as soon as this one ends.
    selectedTile = nullptr;
    PlaySound("TileSwapFail", 0.85f);
}

// ---- Double tap ----------------------------------------------------------------------------------

void GameBoard::HandlePowerUpDoubleTap() {
    TileObject hit = GetTileObjectHitByRaycast();
    if (!hit || !hit->CompareTag("Tile")) return;
    const Tile* piece = hit->GetComponent<Tile>();
    if (!piece) return;
    const auto cell = std::find(tiles.begin(), tiles.end(), hit);
    const Obstacle* obstacle = cell == tiles.end() ? nullptr : GetObstacle(static_cast<int>(cell - tiles.begin()));
    const bool interactable = !obstacle || obstacle->IsInteractable();
    const double now = engine::Time::TimeSinceStart();

    // Both releases must be on the same piece. After a release at 10.0, one at 11.5 detonates it,
    // while one at 12.5 is too late and is noted below as a new first release.
    if (hit == lastMouseButtonUpTile && now <= timeOfLastMouseButtonUpTile + DoubleTapWindowSeconds && interactable &&
        piece->UsableWithoutMatching()) {
        // Noted before the explosion and the settle begin, so the step whose mask is hidden here
        // is also the one that is ended below.
        const bool tutorialStep = CurrentTutorialStepIs(StepType::SwapOrDoubleTap);
        if (tutorialStep) HideTutorialMask();
        LogMove(*this);
        // Forgets the first release, so a third one on the same piece does not count as another
        // double tap.
        lastMouseButtonUpTile = nullptr;
        timeOfLastMouseButtonUpTile = -1;
        ExplodeTile(hit, true, true, false, 0, 1.0f, 1);
        ApplyGravity();
        PerformMove();
        if (tutorialStep) EndCurrentTutorialStepIfExists();
        return;
    }
    // Any piece is noted here, power-up or not, so a release on a different piece replaces the one
    // before it.
    lastMouseButtonUpTile = hit;
    timeOfLastMouseButtonUpTile = static_cast<float>(now);
}

// ---- Boosters ------------------------------------------------------------------------------------

void GameBoard::OnBoosterModeEnabled() { StopHint(); }

// Reads the stock from its store, saves it less one and shows the new number, so a stock of 3
// becomes 2 in both places. A null button is ignored, which the switch relies on if its button is
// gone when the pieces land.
void GameBoard::ConsumeBooster(UI::BuyBoosterButton* button) {
    if (!button) return;
    const int left = UI::BoosterStock(button->toolType) - 1;
    engine::Prefs::SetInt(UI::BoosterStockKey(button->toolType), left);
    button->UpdateAmount(left);
}

void GameBoard::HandleBoosterInput(UI::BuyBoosterButton* button) {
    if (!Input::GetMouseButtonDown(0)) return;
    TileObject hit = GetTileObjectHitByRaycast();
    // A press beside the pieces leaves booster mode without using the tool up.
    if (!hit || !hit->CompareTag("Tile")) {
        if (gameScene) gameScene->DisableBoosterMode();
        return;
    }
    // These pieces cannot be a target. The mode stays on and nothing is used, so the player can
    // press another piece.
    if (hit->GetComponent<Unbreakable>() || hit->GetComponent<Collectable>()) return;

    // With no button, or a tool type that has no Booster, nothing is resolved or paid for, and the
    // mode simply ends.
    if (std::unique_ptr<Booster> booster = button ? Booster::For(button->toolType) : nullptr) {
        const bool toolStep = CurrentTutorialStepIs(StepType::ToolUse);
        if (toolStep) HideTutorialMask();
        booster->Resolve(*this, hit);
        ConsumeBooster(button);
        if (toolStep) EndCurrentTutorialStepIfExists();
        // The tool may have left empty cells, and this settle fills them; it also locks input
        // until the board is still.
        ApplyGravity();
    }
    if (gameScene) gameScene->DisableBoosterMode();
    selectedTile = nullptr;
}

// Swaps any two neighbouring pieces without asking possibleSwaps, and does not call PerformMove,
// so the price is the booster and not a move.
void GameBoard::HandleSwitchBoosterInput(UI::BuyBoosterButton* button) {
    // NOTE: while the two pieces still move, the switch has not been paid
    // for yet; a second switch then would use the booster twice.
    if (switchSwapping) return;
    if (Input::GetMouseButtonDown(0)) {
        drag = true;
        TileObject hit = GetTileObjectHitByRaycast();
        if (!hit || !hit->CompareTag("Tile")) {
            if (gameScene) gameScene->DisableBoosterMode();
            return;
        }
        selectedTile = hit;
    }
    if (Input::GetMouseButtonUp(0)) {
        drag = false;
        return;
    }
    if (!drag || !selectedTile || !level) return;

    // Reached on each frame of a held drag; until the pointer is over a neighbouring piece the
    // method returns and the selection is kept.
    TileObject target = GetTileObjectHitByRaycast();
    if (!target || target == selectedTile) return;
    const auto selectedCell = std::find(tiles.begin(), tiles.end(), selectedTile);
    const auto targetCell = std::find(tiles.begin(), tiles.end(), target);
    if (selectedCell == tiles.end() || targetCell == tiles.end()) return;
    const int selectedIdx = static_cast<int>(selectedCell - tiles.begin());
    const int targetIdx = static_cast<int>(targetCell - tiles.begin());
    const int width = level->width;
    if (!AreOrthogonalNeighbours(selectedIdx % width, selectedIdx / width, targetIdx % width, targetIdx / width))
        return;

    HideTutorialMask();
    TileObject selected = selectedTile;
    const auto [duration, ease] = SwapSettings(selected);
    SetSortingOrder(selected, 1);
    switchSwapping = true;
    engine::Ref<GameBoard> self(this);
    // The button is held by reference because it is used only when the swap has ended, and it may
    // no longer exist by then.
    engine::Ref<UI::BuyBoosterButton> tool(button);
    CreateSwapTweenMovement(selected, target, duration, ease, [self, tool, selected] {
        GameBoard* board = self.Get();
        if (!board) return;
        board->switchSwapping = false;
        SetSortingOrder(selected, 0);
        if (board->gameScene) board->gameScene->DisableBoosterMode();
        board->StartCoroutine(board->HandleMatches(true));
        // Paid for on landing, when the switch has really taken place.
        board->ConsumeBooster(tool.Get());
    });
    CreateSwapParticles(selected->Position(), target->Position());
    CreateSwapBrightenEffect(selected, target, duration);
    FireTrigger(selected, "Scaling");
    // Also clears selectedTile, which stops a button that is still held from starting a second
    // switch after this one.
    ExchangeInGrid(selected, selectedIdx, target, targetIdx);
}

// ---- Swap visuals --------------------------------------------------------------------------------

void GameBoard::CreateSwapTweenMovement(TileObject tileA, TileObject tileB, float swapDuration, EaseType swapEaseType,
                                        std::function<void()> onComplete) {
    // Both positions are read before either tween is made, so each piece heads for the place where
    // the other one stood at the start.
    const engine::Vector3 a = tileA->Position();
    const engine::Vector3 b = tileB->Position();
    // Only the first piece's tween carries onComplete; the end of the second is not reported to
    // anyone.
    engine::Tweens::Move(*tileA, b, swapDuration).SetEase(swapEaseType).SetOnComplete(std::move(onComplete));
    engine::Tweens::Move(*tileB, a, swapDuration).SetEase(swapEaseType);
}

void GameBoard::CreateSwapParticles(engine::Vector3 fromPosition, engine::Vector3 toPosition) {
    Core::ObjectPool* pool = fxPool ? fxPool->swapParticles.Get() : nullptr;
    engine::SceneObject* particles = pool ? pool->GetObject() : nullptr;
    if (!particles) return;
    particles->SetPosition(toPosition);
    // The sideways test comes first, so height matters only when both x values are equal. Going
    // from (1, 2) to (0, 2) gives 270, upward gives 180, and downward keeps 0.
    float degrees = 0;
    if (toPosition.x > fromPosition.x)
        degrees = 90;
    else if (toPosition.x < fromPosition.x)
        degrees = 270;
    else if (toPosition.y > fromPosition.y)
        degrees = 180;
    particles->GetTransform().localRotation = degrees;
    // Each system below the object is in this list and is started by itself, so starting children
    // along with it would play them more than once.
    for (auto* system : particles->GetComponentsInChildren<engine::fx::ParticleSystem>())
        system->Play(engine::fx::WithChildren::No);
}

void GameBoard::CreateSwapBrightenEffect(TileObject tileA, TileObject tileB, float swapDuration) {
    // One third of the time to brighten and one to fade, with the last third at normal brightness.
    // A swap of 0.15 seconds has its peak at 0.05 and is back to normal at 0.10.
    const double third = swapDuration / 3.0;
    for (TileObject tile : {tileA, tileB}) {
        auto* renderer = tile ? tile->GetComponent<engine::render::Renderer>() : nullptr;
        if (!renderer) continue;
        // The tween may run longer than the renderer exists, so each step looks it up again and
        // does nothing once it is gone.
        engine::Ref<engine::render::Renderer> target(renderer);
        auto brighten = [target](float value) {
            if (auto* r = target.Get()) r->material.SetFloat(BrightenProperty, value);
        };
        engine::Tweens::Value(tile, 0, 1, third, brighten).SetOnComplete([tile, third, brighten] {
            engine::Tweens::Value(tile, 1, 0, third, brighten);
        });
    }
}

}  // namespace Cobbleton::Game::Common
