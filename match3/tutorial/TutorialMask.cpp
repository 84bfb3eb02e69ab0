/*
 * Opens holes in the tutorial overlay by creating round boxes under maskGroup and fitting each to
 * a board cell or a UI panel. The Set methods only add holes, so ResetMask has to come first when
 * a new step replaces an old one. Show and Hide switch root alone and leave the holes in place.
 */
#include "match3/tutorial/TutorialMask.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteMask.h"
#include "engine/types/TypeRegistry.h"
#include "match3/board/GameBoard.h"
#include "match3/core/SceneInstance.h"
#include "match3/ui/GameUi.h"
#include "match3/ui/UiWorldCorners.h"

TutorialMask* TutorialMask::instance() { return Cobbleton::Core::SceneInstance<TutorialMask>::Get(); }
void TutorialMask::Awake() { Cobbleton::Core::SceneInstance<TutorialMask>::Claim(this); }
void TutorialMask::OnDestroy() { Cobbleton::Core::SceneInstance<TutorialMask>::Release(this); }

void TutorialMask::Show() {
    if (root && !root->ActiveSelf()) root->SetActive(true);
}

void TutorialMask::Hide() {
    if (root && root->ActiveSelf()) root->SetActive(false);
}

void TutorialMask::ResetMask() {
    if (!maskGroup) return;
    for (auto* child : maskGroup->Children()) engine::Destroy(child);
}

// Gives null when the prefab is unset or does not load, or when there is no group to hold the
// hole.
engine::SceneObject* TutorialMask::MakeHole() {
    const engine::Template* prefab = roundBoxPrefab.Empty() ? nullptr : roundBoxPrefab.Load();
    if (!prefab || !maskGroup) return nullptr;
    return engine::Instantiate(*prefab, maskGroup.Get());
}

void TutorialMask::SetCandiesMask(const std::vector<std::vector<int>>& unmaskedCoords) {
    auto* gameBoard = board.Get();
    if (!gameBoard) return;
    for (const auto& cell : unmaskedCoords) {
        // A cell needs exactly two numbers that lie on the board; a bad one is skipped and the
        // rest still get their holes.
        if (cell.size() != 2 || !gameBoard->IsValidTileCoordinates(cell[0], cell[1])) continue;
        const auto index = static_cast<std::size_t>(gameBoard->GetTileIndex(cell[0], cell[1]));
        if (index >= gameBoard->tilePositions.size()) continue;
        engine::SceneObject* hole = MakeHole();
        // Without a prefab or group the remaining cells would fail in the same way, so the loop
        // stops.
        if (!hole) return;
        auto* mask = hole->GetComponent<engine::render::SpriteMask>();
        if (mask) {
            // The width is measured before the scale changes. With tileW 100 and a hole 50 wide, k
            // is 2.5 and the hole grows to 125. The collider is set to 100 / 2.5 = 40, which a
            // starting scale of 1 brings back to 100, so it spans one cell while the sprite
            // reaches over its neighbours.
            const float rendered = mask->SpriteSize().x * hole->LossyScale().x;
            // Holes a quarter wider than a cell round off the corners between neighbours.
            const float k = rendered > 0 ? gameBoard->tileW / rendered * 1.25f : 1;
            hole->GetTransform().localScale = hole->GetTransform().localScale * k;
            if (auto* box = hole->GetComponent<engine::physics::BoxCollider2D>())
                box->size = {gameBoard->tileW / k, gameBoard->tileW / k};
        }
        hole->SetPosition(gameBoard->tilePositions[index]);
        hole->SetActive(true);
    }
}

void TutorialMask::SetPanelMask(engine::SceneObject* panelObject) {
    if (!panelObject) return;
    engine::SceneObject* hole = MakeHole();
    if (!hole) return;
    const auto corners = Cobbleton::Game::UI::UiWorldCorners(*panelObject);
    const float width = corners[3].x - corners[0].x;
    const float height = corners[1].y - corners[0].y;
    // A panel of 200 by 100 gives a scale of 180 by 90. Unlike for cells, the sprite's own size is
    // not divided out.
    hole->GetTransform().localScale = {0.9f * width, 0.9f * height, 1};
    hole->SetPosition(Cobbleton::Game::UI::UiWorldPosition(*panelObject));
    hole->SetActive(true);
}

void TutorialMask::SetGoalsMask() {
    auto* gameBoard = board.Get();
    // If the container is empty, SetPanelMask returns before it makes a hole.
    if (gameBoard && gameBoard->gameUi) SetPanelMask(gameBoard->gameUi->goalContainer.Get());
}

void TutorialMask::SetMovesMask() {
    auto* gameBoard = board.Get();
    if (gameBoard && gameBoard->gameUi) SetPanelMask(gameBoard->gameUi->limitContainer.Get());
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<TutorialMask>("TutorialMask")
        .Field("root", &TutorialMask::root)
        .Field("panel", &TutorialMask::panel)
        .Field("maskGroup", &TutorialMask::maskGroup)
        .Field("roundBoxPrefab", &TutorialMask::roundBoxPrefab);
}
