// Regeneration of a board on which no move of any kind is left: under a
// popup, every ordinary candy is replaced by a new one, drawn as refills are
// so that no line of three appears, while power-ups, blockers, collectables
// and obstacles keep their cells. The hint then looks again a second later.
//
// Some boards have no arrangement with a move at all (candies walled apart by
// holes and blocks, say). Regenerating those would put the popup up every two
// seconds for ever, so after a few regenerations in a row that found no move
// the board stops, warns in the log and is left as it is: the player can
// still use a booster or leave, and the next settle gives regeneration a
// fresh start. A warning, not an error: the level goes on soundly.
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "match3/board/GameBoard.h"
#include "match3/board/GameBoardMatchLogic.h"
#include "match3/pieces/Tile.h"
#include "match3/popups/RegenLevelPopup.h"
#include "match3/scenes/GameScene.h"

namespace Cobbleton::Game::Common {

namespace {

// Rockets and bombs that also carry the candy part are power-ups all the same.
bool IsOrdinaryCandy(const engine::SceneObject* object) {
    return object && object->GetComponent<Candy>() && !object->GetComponent<UniversalRocket>() &&
           !object->GetComponent<UniversalBomb>();
}

}  // namespace

engine::Coroutine GameBoard::RegenerateLevel() {
    if (isRegeneratingLevel) co_await engine::WaitWhile{[this] { return isRegeneratingLevel; }};
    if (regenerationsWithoutMove >= MaxRegenerationsWithoutMove) {
        engine::Log::Warning(
            "Level {0} still has no move after {1} regenerations in a row; the board stays as it is until the "
            "next settle",
            level ? level->id : loadedLevel, regenerationsWithoutMove);
        co_return;
    }
    isRegeneratingLevel = true;
    ++regenerationsWithoutMove;
    // NOTE: a swap that started while the candies are replaced would move
    // pieces that go back to their pools under it, so input waits.
    const bool wasLocked = inputLocked;
    inputLocked = true;

    if (gameScene) gameScene->OpenPopup<Popups::RegenLevelPopup>("Popups/RegenLevelPopup", nullptr, true);
    co_await engine::WaitForSeconds{1.0};

    if (level) {
        for (int x = 0; x < level->width; ++x) {
            for (int y = 0; y < level->height; ++y) {
                TileObject old = GetTile(x, y);
                if (!IsOrdinaryCandy(old)) continue;
                TileObject fresh = CreateTile(x, y, false);
                if (!fresh) continue;
                fresh->SetPosition(old->Position());
                ReturnTileToPool(old);
                SetTile(fresh, x, y);
            }
        }
    }

    if (gameScene) gameScene->CloseCurrentPopup();
    isRegeneratingLevel = false;
    if (!wasLocked) inputLocked = false;
    possibleSwaps = GameBoardMatchLogic::DetectPossibleSwaps(*this);
    StartHint();
}

}  // namespace Cobbleton::Game::Common
