// Particle systems: bursts and rate, flight under gravity, colour and size
// over life, play and stop over a hierarchy, and runs repeated under a seed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/loop/Application.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Screen.h"
#include "halvorn_test/Fixtures.h"

namespace {

using engine::SceneObject;
using engine::fx::ParticleSystem;
using halvorn_test::RunFrames;

class ParticleTest : public testing::Test {
protected:
    void SetUp() override { engine::Application::Get().SetClock(std::make_unique<engine::VirtualClock>(0.1)); }
    void TearDown() override { engine::Random::Unseed(); }

    static ParticleSystem* Swap(SceneObject* parent = nullptr) {
        auto* fx = SceneObject::Create("SwapParticles", parent)->AddComponent<ParticleSystem>();
        fx->bursts = {{0, 5}, {0.25f, 3}};
        fx->rateOverTime = 10;
        fx->duration = 0.5f;
        fx->lifetime = {0.4f, 0.8f};
        fx->speed = {1, 3};
        fx->spread = 90;
        fx->gravity = {0, -10};
        return fx;
    }
    static std::vector<float> Xs(const ParticleSystem& fx) {
        std::vector<float> out;
        for (const auto& p : fx.Particles()) out.push_back(p.position.x);
        return out;
    }
};

TEST_F(ParticleTest, BurstsAndRateEmitOnScheduleAndParticlesDieOfAge) {
    ParticleSystem* fx = Swap();
    fx->lifetime = {10, 10};
    RunFrames(1);
    fx->Play();
    EXPECT_EQ(fx->Particles().size(), 5u);  // the burst at 0 goes off at once
    RunFrames(2);                           // 0.2 s: two of the rate's ten a second
    EXPECT_EQ(fx->Particles().size(), 7u);
    RunFrames(1);  // 0.3 s: the second burst and one more
    EXPECT_EQ(fx->Particles().size(), 11u);
    RunFrames(3);  // the cycle ends at 0.5 s
    EXPECT_EQ(fx->Particles().size(), 13u);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(fx->IsAlive());
    fx->lifetime = {0.1f, 0.1f};
    fx->Clear();
    fx->Emit(2);
    fx->maxParticles = 3;
    fx->Emit(5);  // the cap holds
    EXPECT_EQ(fx->Particles().size(), 3u);
    RunFrames(1);
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleTest, ParticlesFlyFromWhereTheyWereBornAndFallWithGravity) {
    ParticleSystem* fx = Swap();
    fx->GetObject().SetPosition({2, 3, 0});
    fx->bursts = {{0, 1}};
    fx->rateOverTime = 0;
    fx->speed = {2, 2};
    fx->spread = 0;  // straight up
    fx->lifetime = {5, 5};
    RunFrames(1);
    fx->Play();
    fx->GetObject().SetPosition({9, 9, 0});  // the emitter moves on, the particle does not follow
    RunFrames(1);
    const auto& p = fx->Particles().front();
    EXPECT_FLOAT_EQ(p.position.x, 2);
    EXPECT_FLOAT_EQ(p.velocity.y, 2 - 10 * 0.1f);
    EXPECT_FLOAT_EQ(p.position.y, 3 + 0.1f * (2 - 1.0f));
}

TEST_F(ParticleTest, ASeedRepeatsARunExactly) {
    auto run = [this] {
        engine::Random::SeedForTests(99);
        ParticleSystem* fx = Swap();
        RunFrames(1);
        fx->Play();
        RunFrames(4);
        auto xs = Xs(*fx);
        engine::Destroy(&fx->GetObject());
        return xs;
    };
    const auto first = run();
    EXPECT_GT(first.size(), 5u);
    EXPECT_EQ(run(), first);
}

TEST_F(ParticleTest, PlayAndStopReachTheSystemsBelowAndAPooledEffectComesBackEmpty) {
    ParticleSystem* root = Swap();
    ParticleSystem* child = Swap(&root->GetObject());
    child->GetObject().SetActive(false);
    root->Play();
    EXPECT_TRUE(child->IsPlaying());  // inactive children are played too, ready for when they show
    root->Stop(engine::fx::WithChildren::Yes, engine::fx::StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_TRUE(child->Particles().empty());
    EXPECT_TRUE(root->Particles().empty());
    child->GetObject().SetActive(true);
    root->Play(engine::fx::WithChildren::No);
    EXPECT_FALSE(child->IsPlaying());
    root->GetObject().SetActive(false);  // back to its pool
    EXPECT_FALSE(root->IsAlive());
}

TEST_F(ParticleTest, ParticlesAreDrawnWithTheirColourAndSizeOverLife) {
    engine::render::Screen::SetSize(1000, 2000);
    SceneObject::Create("Main")->AddComponent<engine::render::Camera>()->orthographicSize = 10;  // 100 px a unit
    ParticleSystem* fx = Swap();
    fx->bursts = {{0, 1}};
    fx->rateOverTime = 0;
    fx->speed = {0, 0};
    fx->lifetime = {1, 1};
    fx->size = {0.5f, 0.5f};
    fx->endSize = 0;
    fx->startColor = {1, 0, 0, 1};
    fx->endColor = {0, 0, 1, 0};
    fx->gravity = {};
    RunFrames(1);
    fx->Play();
    RunFrames(5);  // half its life
    const auto frame = engine::render::FrameBuilder::Build();
    ASSERT_EQ(frame.size(), 2u);  // the clear and the one particle
    EXPECT_EQ(frame[1].source, "SwapParticles");
    EXPECT_FLOAT_EQ(frame[1].rect.w, 25);
    EXPECT_FLOAT_EQ(frame[1].color.r, 0.5f);
    EXPECT_FLOAT_EQ(frame[1].color.a, 0.5f);
    engine::render::Screen::SetSize(1170, 2532);
}

}  // namespace
