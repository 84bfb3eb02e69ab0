// Materials: named properties per renderer, read back by tests, copied with
// templates so pooled pieces do not share them, and the drawn stand-ins of
// the two programs.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Template.h"

namespace {

using namespace engine::render;
using engine::SceneObject;

// Fixture for the material tests. Its camera shows 20 units over 2000 px, so one unit is 100 px
// and the expected widths below can be worked out by hand. Content path and screen size are set
// through static calls, so TearDown puts the reference size back for the tests that follow.
class MaterialTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Files::SetContentPath(HALVORN_SOURCE_DIR "/content");
        Screen::SetSize(1000, 2000);
        SceneObject::Create("Main")->AddComponent<Camera>()->orthographicSize = 10;  // 100 px a unit
    }
    void TearDown() override { Screen::SetSize(Screen::ReferenceWidth, Screen::ReferenceHeight); }

    // Builds a renderer whose program reads its strength from the float named in programProperty.
    // That float is left unset here, so each test decides when the effect appears.
    static SpriteRenderer* Piece(MaterialProgram program) {
        auto* r = SceneObject::Create("Candy")->AddComponent<SpriteRenderer>();
        r->sprite = "resources/Art/LoadingScreen/Logo.png";  // 1000 x 600 px: 10 x 6 units
        r->material.program = program;
        r->material.programProperty = "Vector1_CEFBFD32";
        return r;
    }
};

TEST_F(MaterialTest, PropertiesAreKeptPerRendererAndTravelWithCopies) {
    SpriteRenderer* a = Piece(MaterialProgram::None);
    EXPECT_FALSE(a->material.HasFloat("Vector1_CEFBFD32"));
    // An unset float reads as 0, so only HasFloat can tell "unset" from "set to 0".
    EXPECT_EQ(a->material.GetFloat("Vector1_CEFBFD32"), 0);
    a->material.SetFloat("Vector1_CEFBFD32", 0.75f);
    a->material.SetColor("_Tint", {1, 0.5f, 0, 1});
    EXPECT_EQ(a->material.GetFloat("Vector1_CEFBFD32"), 0.75f);
    EXPECT_EQ(a->material.GetColor("_Tint"), (engine::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(a->material.GetColor("_Other"), engine::Color{});

    auto root = SceneObject::CreateTemplateRoot("Candy");
    // The material is assigned by value into the template root. Both instances are then made from
    // that one template, which is where sharing would show.
    root->AddComponent<SpriteRenderer>()->material = a->material;
    engine::Template source("Candy", std::move(root));
    SceneObject* one = engine::Instantiate(source, nullptr);
    SceneObject* two = engine::Instantiate(source, nullptr);
    // Changing the first instance must leave the second at the template's 0.75; a shared property
    // table would make it read 1.
    one->GetComponent<SpriteRenderer>()->material.SetFloat("Vector1_CEFBFD32", 1);
    EXPECT_EQ(two->GetComponent<SpriteRenderer>()->material.GetFloat("Vector1_CEFBFD32"), 0.75f);
    EXPECT_EQ(two->GetComponent<SpriteRenderer>()->material.GetColor("_Tint"), (engine::Color{1, 0.5f, 0, 1}));
}

TEST_F(MaterialTest, BrightenAddsTheSpriteOnTopAsStrongAsItsFloat) {
    SpriteRenderer* r = Piece(MaterialProgram::Brighten);
    // Two commands are the clear and the plain sprite; the effect would be a third.
    EXPECT_EQ(FrameBuilder::Build().size(), 2u);  // at 0 nothing is added
    r->material.SetFloat("Vector1_CEFBFD32", 0.5f);
    const auto frame = FrameBuilder::Build();
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_FALSE(frame[1].additive);
    EXPECT_TRUE(frame[2].additive);
    // The added copy must cover the sprite exactly, and its colour carries the float: 0.5 gives a
    // red of 0.5.
    EXPECT_EQ(frame[2].rect, frame[1].rect);
    EXPECT_FLOAT_EQ(frame[2].color.r, 0.5f);
    r->material.SetFloat("Vector1_CEFBFD32", 4);  // clamped to full strength
    EXPECT_FLOAT_EQ(FrameBuilder::Build()[2].color.g, 1);
}

TEST_F(MaterialTest, RingGrowsWithTheObjectsScaleAndFadesWithItsFloat) {
    SpriteRenderer* r = Piece(MaterialProgram::Ring);
    r->material.programProperty = "Vector1_489BE3A6";
    r->material.SetFloat("Vector1_489BE3A6", 0.4f);
    // Builds a fresh frame on each call, so changes to scale or float made between calls are seen.
    // It expects the ring to be the last command and measures its width as the spread of the
    // vertices' x positions.
    auto ringWidth = [] {
        const auto frame = FrameBuilder::Build();
        EXPECT_EQ(frame.size(), 3u);
        EXPECT_EQ(frame.back().kind, DrawKind::Mesh);
        // The alpha is half the float: 0.4 gives 0.2.
        EXPECT_FLOAT_EQ(frame.back().color.a, 0.2f);
        float minX = 1e9f, maxX = -1e9f;
        for (const auto& v : frame.back().vertices) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
        }
        return maxX - minX;
    };
    // The logo is 10 units wide, so at 100 px a unit the ring spans 1000 px; a scale of 1.2 makes
    // it 1200.
    EXPECT_NEAR(ringWidth(), 1000, 0.5);
    r->GetObject().GetTransform().localScale = {1.2f, 1.2f, 1};
    EXPECT_NEAR(ringWidth(), 1200, 0.5);
    // At 0 the ring is left out of the frame altogether rather than drawn transparent.
    r->material.SetFloat("Vector1_489BE3A6", 0);
    EXPECT_EQ(FrameBuilder::Build().size(), 2u);
}

}  // namespace
