// The end-of-level award of a level won with moves left: each move left turns
// a random plain candy into a power-up, then the power-ups go off a few at a
// time, with a settle whenever none is left, until the board holds none; then
// the win popup. The player can tap to skip it from the first new power-up on.
#include <algorithm>
#include <vector>

#include "engine/random/Random.h"
#include "match3/board/GameBoard.h"
#include "match3/board/detail/BoardTiming.h"
#include "match3/pieces/Tile.h"
#include "match3/scenes/GameScene.h"
#include "match3/sound/SoundManager.h"
#include "match3/ui/GameUi.h"

namespace Cobbleton::Game::Common {

namespace {

constexpr double WaitBeforeAwardPopup = 1.0;
constexpr double WaitAfterAwardPopup = 1.5;

// A power-up of the grid that is still on the board: an inactive one is back
// in its pool and will never go off.
bool IsPowerupOnBoard(const engine::SceneObject* tile) { return GameBoard::IsSpecialCandy(tile) && tile->ActiveSelf(); }

}  // namespace

bool GameBoard::IsNormalCandy(const engine::SceneObject* tile) {
    return tile && tile->GetComponent<Candy>() && !tile->GetComponent<UniversalRocket>() &&
           !tile->GetComponent<UniversalBomb>();
}

bool GameBoard::IsSpecialCandy(const engine::SceneObject* tile) { return tile && tile->GetComponent<SpecialCandy>(); }

GameBoard::PowerupCreation GameBoard::GetAwardedSpecialCandyCreationFunction(const std::vector<int>&) {
    return [this](int x, int y) -> TileObject {
        const std::vector<int>& endpoints = specialCandyAwardProbabilityEndpoints;
        const int roll = engine::Random::Range(100);
        auto below = [&](std::size_t i) { return i < endpoints.size() && roll < endpoints[i]; };
        if (below(0)) return CreateHorizontalUniversalRocketTile(x, y);
        if (below(1)) return CreateVerticalUniversalRocketTile(x, y);
        if (below(2)) return CreateUniversalBombTile(x, y);
        return CreateAirplaneTile(x, y);
    };
}

void GameBoard::AwardSpecialCandies() { awardCoroutine = StartCoroutine(AwardSpecialCandiesAsync()); }

engine::Coroutine GameBoard::AwardSpecialCandiesAsync() {
    currentlyAwarding = true;
    const int endLimit = currentLimit;
    co_await engine::WaitForSeconds{WaitBeforeAwardPopup};
    if (gameScene) gameScene->OpenPopup<engine::Component>("Popups/SpecialCandiesAwardPopup", nullptr, true);
    co_await engine::WaitForSeconds{WaitAfterAwardPopup};

    const VFXTimingManager& timing = detail::BoardTiming();
    bool skipShown = false;
    std::vector<int> candies;
    while (currentLimit > 0) {
        candies.clear();
        for (std::size_t i = 0; i < tiles.size(); ++i)
            if (IsNormalCandy(tiles[i])) candies.push_back(static_cast<int>(i));
        // Moves can outnumber the plain candies; the moves left then stay unawarded.
        if (candies.empty()) break;
        const int index = candies[static_cast<std::size_t>(engine::Random::Range(static_cast<int>(candies.size())))];
        const int x = index % level->width;
        const int y = index / level->width;
        ReturnTileToPool(tiles[static_cast<std::size_t>(index)]);
        if (!GetAwardedSpecialCandyCreationFunction(specialCandyAwardProbabilityEndpoints)(x, y))
            CreateEmptyBlock(x, y);
        if (auto* sounds = Core::SoundManager::instance()) sounds->PlaySound("BoosterAward", false, 1.0f);
        --currentLimit;
        UpdateLimitText();
        co_await engine::WaitForSeconds{timing.timeBetweenRewardedPowerupsCreation};
        if (!skipShown && gameUi) gameUi->SetTapToSkipTextActive(true);
        skipShown = true;
    }

    // At least one a round, whatever the content says.
    const std::size_t perRound = static_cast<std::size_t>(std::max(1, timing.numberOfPowerupsToExplodeAtOneTime));
    std::vector<TileObject> powerups;
    std::vector<TileObject> picks;  // distinct, in the order drawn
    while (true) {
        powerups.clear();
        for (TileObject tile : tiles)
            if (IsPowerupOnBoard(tile)) powerups.push_back(tile);
        if (powerups.empty()) {
            ApplyGravity();
            co_await applyGravityCoroutine;
            bool anyLeft = false;
            for (TileObject tile : tiles) anyLeft = anyLeft || IsPowerupOnBoard(tile);
            if (!anyLeft) break;
            continue;
        }
        picks.clear();
        while (picks.size() < perRound && picks.size() < powerups.size()) {
            TileObject pick =
                powerups[static_cast<std::size_t>(engine::Random::Range(static_cast<int>(powerups.size())))];
            if (std::find(picks.begin(), picks.end(), pick) == picks.end()) picks.push_back(pick);
        }
        int exploded = 0;
        for (TileObject pick : picks) {
            if (tilesProcessingExplosionCoroutine.contains(pick)) continue;
            ExplodeTile(pick, false, true, false, 0, 1.0f, endLimit);
            ++exploded;
        }
        // The picks are all still going off: look again next frame rather
        // than spin inside this one.
        if (exploded == 0) {
            co_await engine::NextFrame{};
            continue;
        }
        co_await engine::WaitForSeconds{timing.timeBetweenRewardedPowerupsExplosion};
    }

    if (gameUi) gameUi->SetTapToSkipTextActive(false);
    if (gameScene) gameScene->StartCoroutine(gameScene->OpenWinPopupAsync());
}

void GameBoard::SkipAward() {
    if (!gameUi || !gameUi->TapToSkipTextActive()) return;
    awardCoroutine.Stop();
    awardCoroutine = {};
    applyGravityCoroutine.Stop();
    applyGravityCoroutine = {};
    if (gameScene) gameScene->OpenWinPopup();
    gameUi->SetTapToSkipTextActive(false);
}

}  // namespace Cobbleton::Game::Common
