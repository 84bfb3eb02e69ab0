// The progress of one attempt at a level: what was collected, per kind. Reset
// at every set-up; pieces and obstacles report to it, goals and the HUD read it.
#pragma once

#include <set>
#include <string>

#include "engine/core/OrderedMap.h"
#include "match3/levels/LevelEnums.h"

namespace Cobbleton::Game::Common {

class GameState {
public:
    int score = 0;
    engine::OrderedMap<CandyColor, int> collectedCandies;
    engine::OrderedMap<ObstacleType, int> collectedObstacles;
    engine::OrderedMap<SpecialBlockType, int> collectedSpecialBlocks;
    engine::OrderedMap<CollectableType, int> collectedCollectables;
    int collectedCookies = 0;
    int collectedCherryApples = 0;
    bool destroyedAllChocolates = false;
    std::set<std::string> completedTutorials;

    GameState() { Reset(); }

    // Every map holds every value of its enumeration at 0, so counting never meets a missing key.
    void Reset() {
        score = 0;
        ZeroAll(collectedCandies);
        ZeroAll(collectedObstacles);
        ZeroAll(collectedSpecialBlocks);
        ZeroAll(collectedCollectables);
        collectedCookies = 0;
        collectedCherryApples = 0;
        completedTutorials.clear();
        destroyedAllChocolates = false;
    }

    void AddCandy(CandyColor candy) { ++collectedCandies[candy]; }
    void UpdateCollectedObstacles(ObstacleType type) { ++collectedObstacles[type]; }
    void AddSpecialBlock(SpecialBlockType block) { ++collectedSpecialBlocks[block]; }
    void AddCollectable(CollectableType collectable) { ++collectedCollectables[collectable]; }
    void AddCookie() { ++collectedCookies; }
    void AddCherryApple() { ++collectedCherryApples; }

    // Counts as the goals read them; a key someone erased reads as 0.
    int CollectedCandies(CandyColor color) const { return CountIn(collectedCandies, color); }
    int CollectedObstacles(ObstacleType type) const { return CountIn(collectedObstacles, type); }
    int CollectedSpecialBlocks(SpecialBlockType type) const { return CountIn(collectedSpecialBlocks, type); }
    int CollectedCollectables(CollectableType type) const { return CountIn(collectedCollectables, type); }

private:
    template <class E>
    static int CountIn(const engine::OrderedMap<E, int>& counts, E key) {
        auto entry = counts.find(key);
        return entry == counts.end() ? 0 : entry->second;
    }

    template <class E>
    static void ZeroAll(engine::OrderedMap<E, int>& counts) {
        counts.clear();
        for (std::size_t i = 0; i < EnumCount<E>(); ++i) counts[static_cast<E>(i)] = 0;
    }
};

}  // namespace Cobbleton::Game::Common
