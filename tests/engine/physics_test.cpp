// Point queries: which colliders contain a world point, through the objects'
// transforms, in the documented order, and the pointer's ray through a camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using namespace engine::physics;

std::vector<std::string> Names(const std::vector<Collider2D*>& hits) {
    std::vector<std::string> out;
    for (auto* c : hits) out.push_back(c->GetObject().Name());
    return out;
}

BoxCollider2D* Box(const char* name, Vector2 at, Vector2 size = {1, 1}) {
    auto* o = SceneObject::Create(name);
    o->GetTransform().localPosition = {at.x, at.y, 0};
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = size;
    return box;
}

TEST(Physics2D, OverlappingCollidersComeInTheOrderTheyWereLastEnabled) {
    auto* a = Box("A", {0, 0}, {2, 2});
    Box("B", {0.5f, 0}, {2, 2});
    auto* c = SceneObject::Create("C")->AddComponent<CircleCollider2D>();
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.2f, 0.1f})), (std::vector<std::string>{"A", "B", "C"}));
    // Back from the pool: now the newest.
    a->GetObject().SetActive(false);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.2f, 0.1f})), (std::vector<std::string>{"B", "C"}));
    a->GetObject().SetActive(true);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.2f, 0.1f})), (std::vector<std::string>{"B", "C", "A"}));
    c->SetEnabled(false);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.2f, 0.1f})), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.1f}), Physics2D::OverlapPointAll({0.2f, 0.1f}).front());
    engine::Destroy(&a->GetObject());
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.2f, 0.1f})), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Physics2D::OverlapPoint({9, 9}), nullptr);
}

struct PointCase {
    const char* name;
    Vector2 point;
    bool inside;
};

TEST(Physics2D, ShapesFollowTheirObjectsTransformAndOffset) {
    // A 2 x 1 box, offset one unit right, on a child at (0, 2) turned 90
    // degrees and scaled 2 under a parent at (10, 0): the offset turns to +y
    // and doubles, the size doubles and turns, so in the world the box spans
    // x 9..11 and y 2..6 around (10, 4).
    auto* parent = SceneObject::Create("Board");
    parent->GetTransform().localPosition = {10, 0, 0};
    auto* piece = SceneObject::Create("Piece", parent);
    piece->GetTransform().localRotation = 90;
    piece->GetTransform().localScale = {2, 2, 1};
    piece->GetTransform().localPosition = {0, 2, 0};
    auto* box = piece->AddComponent<BoxCollider2D>();
    box->size = {2, 1};
    box->offset = {1, 0};
    const PointCase cases[] = {
        {"centre", {10, 4}, true},
        {"top edge", {10, 6}, true},
        {"above", {10, 6.1f}, false},
        {"left edge", {9, 4}, true},
        {"left of it", {8.9f, 4}, false},
        {"below", {10, 1.9f}, false},
        {"the object itself", {10, 2}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(box->OverlapPoint(c.point), c.inside) << c.name;

    auto* ball = SceneObject::Create("Ball")->AddComponent<CircleCollider2D>();
    ball->radius = 1;
    ball->GetObject().GetTransform().localScale = {3, 0.5f, 1};  // the larger scale decides
    EXPECT_TRUE(ball->OverlapPoint({0, 2.9f}));
    EXPECT_FALSE(ball->OverlapPoint({2.2f, 2.2f}));
}

TEST(Physics2D, ThePointersRayGoesThroughTheCameraAndItsCullingMask) {
    engine::render::Screen::SetSize(1000, 2000);
    auto* camera = SceneObject::Create("Main")->AddComponent<engine::render::Camera>();
    camera->orthographicSize = 10;  // 100 px per unit, (0, 0) at the screen centre
    Box("Tile", {1, 2});
    auto* hidden = Box("Hidden", {1, 2});
    hidden->GetObject().SetLayer(5);
    camera->cullingMask = ~(1 << 5);
    EXPECT_EQ(Names(Physics2D::OverlapScreenPoint(*camera, {600, 800})), std::vector<std::string>{"Tile"});
    EXPECT_TRUE(Physics2D::OverlapScreenPoint(*camera, {500, 1000}).empty());
    engine::render::Screen::SetSize(engine::render::Screen::ReferenceWidth, engine::render::Screen::ReferenceHeight);
}

}  // namespace
