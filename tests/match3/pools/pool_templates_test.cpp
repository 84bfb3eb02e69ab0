// The templates the level scene's pools instantiate: each one loads, places
// without an error line and carries the part its pool promises.
#include <gtest/gtest.h>

#include <filesystem>

#include "../Match3TestSupport.h"
#include "engine/render/SpriteRenderer.h"
#include "match3/board/BackgroundTile.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/AutoKillPooled.h"

using namespace Cobbleton::Game::Common;

namespace {

class PoolTemplates : public match3_test::GameContentTest {};

// Returns null after recording a failure with the path. It uses EXPECT because ASSERT cannot be
// used in a function that returns a value; a caller that must stop asserts on the result.
engine::SceneObject* Place(const std::string& path) {
    const engine::Template* source = engine::Templates::Load(path);
    EXPECT_NE(source, nullptr) << path;
    return source ? engine::Instantiate(*source) : nullptr;
}

}  // namespace

TEST_F(PoolTemplates, EveryTemplateLoadsAndPlaces) {
    const auto root = std::filesystem::path(HALVORN_SOURCE_DIR) / "content/templates/Match3";
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        // Taken relative to the parent of Match3, so the folder name stays in the path:
        // Match3/Pieces/BlueCandy.json becomes Match3/Pieces/BlueCandy, ready for the "templates/"
        // prefix.
        auto relative = std::filesystem::relative(entry.path(), root.parent_path()).replace_extension("");
        SCOPED_TRACE(relative.generic_string());
        ASSERT_NE(Place("templates/" + relative.generic_string()), nullptr);
        ++count;
    }
    // With no template found, the loop would check nothing and the test would still pass.
    EXPECT_GT(count, 0);
}

TEST_F(PoolTemplates, PiecesCarryTheirKindAndTimings) {
    auto* blue = Place("templates/Match3/Pieces/BlueCandy");
    // Asserted first because the next line dereferences the component.
    ASSERT_NE(blue->GetComponent<Candy>(), nullptr);
    EXPECT_EQ(blue->GetComponent<Candy>()->color, CandyColor::Blue);
    EXPECT_EQ(Place("templates/Match3/Pieces/YellowCandy")->GetComponent<Candy>()->color, CandyColor::Yellow);
    // A lower bound, so the time can be tuned upwards without touching the test.
    EXPECT_GE(Place("templates/Match3/Pieces/ColorBomb")->GetComponent<ColorBomb>()->softKillTime, 1.0f)
        << "the colour bomb's combos time their trails by it";
    auto* unbreakable = Place("templates/Match3/Pieces/Unbreakable")->GetComponent<Unbreakable>();
    EXPECT_FALSE(unbreakable->destructable);
    EXPECT_EQ(unbreakable->type, SpecialBlockType::Unbreakable);
    EXPECT_EQ(Place("templates/Match3/Pieces/VerticalRocket")->GetComponent<UniversalRocket>()->direction,
              UniversalRocketDirection::Vertical);
    EXPECT_EQ(Place("templates/Match3/Pieces/Watermelon")->GetComponent<Collectable>()->type,
              CollectableType::Watermelon);

    auto* background = Place("templates/Match3/Backgrounds/DarkBackground");
    auto* tile = background->GetComponent<Cobbleton::Core::BackgroundTile>();
    ASSERT_NE(tile->blinkingBackgroundPrefab.Get(), nullptr);
    // The reference must lead to the placed copy's own child and not back into the template, and
    // that child starts switched off.
    EXPECT_EQ(tile->blinkingBackgroundPrefab->Parent(), background);
    EXPECT_FALSE(tile->blinkingBackgroundPrefab->ActiveSelf());

    // Without this component nothing would time the effect's return to its pool.
    EXPECT_NE(Place("templates/Match3/Effects/RedCandyExplosion")->GetComponent<Cobbleton::Core::AutoKillPooled>(),
              nullptr);
    auto* chain = Place("templates/Match3/Obstacles/Chain");
    // The links are looked up by name, so renaming them in the template fails here.
    EXPECT_NE(chain->FindChild("ChainLink1"), nullptr);
    EXPECT_NE(chain->FindChild("ChainLink2"), nullptr);
}
