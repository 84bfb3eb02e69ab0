// Tweens on the frame loop: every ease against sampled values, each kind of
// tween frame by frame, and the ways a tween ends (completion on an inactive
// target, cancel by id and by target, a target destroyed mid-way).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/tween/Tweens.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

using engine::EaseType;
using engine::SceneObject;
using engine::Tweens;
using engine::Vector3;
using halvorn_test::RunFrames;

struct EaseCase {
    EaseType ease;
    std::array<double, 3> at;  // eased value at 0.25, 0.5, 0.75
};

// Reference values worked out from the textbook formulas of each curve.
const EaseCase kEaseCases[] = {
    {EaseType::NotUsed, {0.25, 0.5, 0.75}},
    {EaseType::Linear, {0.25, 0.5, 0.75}},
    {EaseType::EaseOutQuad, {0.437500, 0.750000, 0.937500}},
    {EaseType::EaseInQuad, {0.062500, 0.250000, 0.562500}},
    {EaseType::EaseInOutQuad, {0.125000, 0.500000, 0.875000}},
    {EaseType::EaseInCubic, {0.015625, 0.125000, 0.421875}},
    {EaseType::EaseOutCubic, {0.578125, 0.875000, 0.984375}},
    {EaseType::EaseInOutCubic, {0.062500, 0.500000, 0.937500}},
    {EaseType::EaseInQuart, {0.003906, 0.062500, 0.316406}},
    {EaseType::EaseOutQuart, {0.683594, 0.937500, 0.996094}},
    {EaseType::EaseInOutQuart, {0.031250, 0.500000, 0.968750}},
    {EaseType::EaseInQuint, {0.000977, 0.031250, 0.237305}},
    {EaseType::EaseOutQuint, {0.762695, 0.968750, 0.999023}},
    {EaseType::EaseInOutQuint, {0.015625, 0.500000, 0.984375}},
    {EaseType::EaseInSine, {0.076120, 0.292893, 0.617317}},
    {EaseType::EaseOutSine, {0.382683, 0.707107, 0.923880}},
    {EaseType::EaseInOutSine, {0.146447, 0.500000, 0.853553}},
    {EaseType::EaseInExpo, {0.005524, 0.031250, 0.176777}},
    {EaseType::EaseOutExpo, {0.823223, 0.968750, 0.994476}},
    {EaseType::EaseInOutExpo, {0.015625, 0.500000, 0.984375}},
    {EaseType::EaseInCirc, {0.031754, 0.133975, 0.338562}},
    {EaseType::EaseOutCirc, {0.661438, 0.866025, 0.968246}},
    {EaseType::EaseInOutCirc, {0.066987, 0.500000, 0.933013}},
    {EaseType::EaseInBounce, {0.027344, 0.234375, 0.527344}},
    {EaseType::EaseOutBounce, {0.472656, 0.765625, 0.972656}},
    {EaseType::EaseInOutBounce, {0.117188, 0.500000, 0.882812}},
    {EaseType::EaseInBack, {-0.064137, -0.087698, 0.182590}},
    {EaseType::EaseOutBack, {0.817410, 1.087697, 1.064137}},
    {EaseType::EaseInOutBack, {-0.099682, 0.500000, 1.099682}},
    {EaseType::EaseInElastic, {-0.005524, -0.015625, 0.088388}},
    {EaseType::EaseOutElastic, {0.911612, 1.015625, 1.005524}},
    {EaseType::EaseInOutElastic, {0.011969, 0.500000, 0.988031}},
};

class EaseCurve : public testing::TestWithParam<EaseCase> {};

// Both ends must match to double precision, while the samples allow 1e-5 because the table holds
// six decimals. For EaseOutQuad at 0.25 the value is 1 - 0.75^2 = 0.4375.
TEST_P(EaseCurve, MatchesItsSampledValuesAndEndsAtZeroAndOne) {
    const EaseCase& c = GetParam();
    EXPECT_DOUBLE_EQ(engine::Ease(c.ease, 0), 0);
    EXPECT_DOUBLE_EQ(engine::Ease(c.ease, 1), 1);
    const double t[] = {0.25, 0.5, 0.75};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(engine::Ease(c.ease, t[i]), c.at[i], 1e-5) << "at " << t[i];
}

// Test names must be unique and free of punctuation; the enum number gives both, since each ease
// has one row. EaseInOutQuad becomes Ease4.
std::string EaseName(const testing::TestParamInfo<EaseCase>& info) {
    return "Ease" + std::to_string(static_cast<int>(info.param.ease));
}

INSTANTIATE_TEST_SUITE_P(Tweens, EaseCurve, testing::ValuesIn(kEaseCases), EaseName);

// Content stores the ease as a number, so renumbering the enum would silently change the curves of
// existing tweens. Two values from different places in the enum are pinned.
TEST(EaseCurve, NumbersStoredByContentKeepTheirCurves) {
    EXPECT_EQ(static_cast<int>(EaseType::EaseInOutQuad), 4);
    EXPECT_EQ(static_cast<int>(EaseType::EaseOutQuint), 12);
    // An unknown stored number eases linearly instead of failing.
    EXPECT_DOUBLE_EQ(engine::Ease(static_cast<EaseType>(99), 0.3), 0.3);
}

// Frames of a quarter second: frame 1 has no elapsed time, each later one 0.25 s.
class TweenTest : public testing::Test {
protected:
    // A quarter second is exact in binary, which is why many tests below can compare floats with
    // EXPECT_EQ.
    void SetUp() override { engine::Application::Get().SetClock(std::make_unique<engine::VirtualClock>(0.25)); }

    SceneObject& Piece(Vector3 at = {}) {
        SceneObject* o = SceneObject::Create("Piece");
        o->GetTransform().localPosition = at;
        return *o;
    }

    // x of the object after each of `frames` frames.
    static std::vector<float> TrackX(SceneObject& o, int frames) {
        std::vector<float> xs;
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            xs.push_back(o.Position().x);
        }
        return xs;
    }
};

// The parent at x = 10 separates world from local: the piece goes from world 10 to 14, one unit
// per frame, and ends at local 4. The sixth frame shows that it stays there and that completion
// isn't called again.
TEST_F(TweenTest, MoveReachesItsWorldTargetOnScheduleAndCompletesOnce) {
    SceneObject* parent = SceneObject::Create("Board");
    parent->GetTransform().localPosition = {10, 0, 0};
    SceneObject& piece = *SceneObject::Create("Piece", parent);
    int completed = 0;
    Tweens::Move(piece, {14, 2, 0}, 1.0).SetOnComplete([&] { ++completed; });
    EXPECT_EQ(TrackX(piece, 6), (std::vector<float>{10, 11, 12, 13, 14, 14}));
    EXPECT_EQ(piece.Position(), (Vector3{14, 2, 0}));  // world, through the parent
    EXPECT_EQ(piece.GetTransform().localPosition, (Vector3{4, 2, 0}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, EaseAndDelayShapeTheMove) {
    SceneObject& piece = Piece();
    // The frame that uses up the delay still shows the start value, so x first changes on the
    // fourth frame: 4 * 0.25^2 = 0.25.
    Tweens::Move(piece, {4, 0, 0}, 1.0).SetEase(EaseType::EaseInQuad).SetDelay(0.5);
    // Two quarter-second frames of delay, then 4 * t^2.
    EXPECT_EQ(TrackX(piece, 7), (std::vector<float>{0, 0, 0, 0.25f, 1, 2.25f, 4}));
}

TEST_F(TweenTest, StartIsReadWhenTheDelayEndsNotWhenTheTweenIsMade) {
    SceneObject& piece = Piece();
    Tweens::Scale(piece, {3, 3, 1}, 0.5).SetDelay(0.25);
    piece.GetTransform().localScale = {2, 2, 1};  // moved before the tween starts
    RunFrames(3);                                 // 0, delay, first half
    // Midway between the changed scale of 2 and the target of 3, so the start was read after the
    // change.
    EXPECT_EQ(piece.GetTransform().localScale, (Vector3{2.5f, 2.5f, 1}));
    RunFrames(1);
    EXPECT_EQ(piece.GetTransform().localScale, (Vector3{3, 3, 1}));
}

TEST_F(TweenTest, PathStepsTakeTheirOwnDurationsAndCarryLeftoverTime) {
    SceneObject& piece = Piece();
    int completed = 0;
    // 0 -> 1 in 0.5 s, 1 -> 2 in 0.25 s, 2 -> 6 in 1 s.
    Tweens::MovePath(piece, {{1, 0, 0}, {2, 0, 0}, {6, 0, 0}}, {0.5, 0.25, 1.0}).SetOnComplete([&] { ++completed; });
    // After the zero frame x moves 0.5 per frame, then 1 for the single quarter-second step, then
    // 4 units over four frames. The ninth frame holds the end, and completion counts once for the
    // whole path, not per step.
    EXPECT_EQ(TrackX(piece, 9), (std::vector<float>{0, 0.5f, 1, 2, 3, 4, 5, 6, 6}));
    EXPECT_EQ(completed, 1);

    SceneObject& other = Piece();
    // Made between frames, so its first step has a whole frame; a frame that
    // overshoots a step goes on into the next with the rest.
    Tweens::MovePath(other, {{1, 0, 0}, {3, 0, 0}}, {0.125, 1.0});
    // The first frame brings 0.25 s: 0.125 s finishes the step to 1, and the other 0.125 s covers
    // an eighth of the way from 1 to 3, giving 1.25. Each later frame adds 0.5.
    EXPECT_EQ(TrackX(other, 3), (std::vector<float>{1.25f, 1.75f, 2.25f}));
}

// Each point needs its own duration. A mismatch is logged and gives an invalid handle, and no
// tween is added to the count.
TEST_F(TweenTest, PathWithMismatchedDurationsIsRefused) {
    SceneObject& piece = Piece();
    halvorn_test::ExpectError("Tween path of Piece: 2 points and 1 step durations");
    EXPECT_FALSE(Tweens::MovePath(piece, {{1, 0, 0}, {2, 0, 0}}, {0.5}).Valid());
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, RotateAndValueFollowTheEase) {
    SceneObject& piece = Piece();
    piece.GetTransform().localRotation = 90;
    Tweens::Rotate(piece, 0, 0.5).SetEase(EaseType::EaseOutQuad);
    std::vector<float> values;
    bool done = false;
    // This tween has no target object. Its 0.75 s take three frames after the zero frame, so the
    // updates are 0, 1/3, 2/3 and 1, and completion adds the -1 as the fifth value.
    Tweens::Value(nullptr, 0, 1, 0.75, [&](float v) { values.push_back(v); }).SetOnComplete([&] {
        done = true;
        values.push_back(-1);  // completion comes after the last update
    });
    RunFrames(2);
    // Halfway through the half second EaseOutQuad gives 0.75, so 67.5 of the 90 degrees are gone
    // and 22.5 remain.
    EXPECT_FLOAT_EQ(piece.GetTransform().localRotation, 90 - 90 * 0.75f);
    RunFrames(3);
    EXPECT_FLOAT_EQ(piece.GetTransform().localRotation, 0);
    ASSERT_EQ(values.size(), 5u);
    EXPECT_FLOAT_EQ(values[0], 0);
    EXPECT_FLOAT_EQ(values[1], 1 / 3.0f);
    EXPECT_FLOAT_EQ(values[2], 2 / 3.0f);
    EXPECT_FLOAT_EQ(values[3], 1);
    EXPECT_FLOAT_EQ(values[4], -1);
    EXPECT_TRUE(done);
}

// At scale 0.5 a quarter-second frame counts as 0.125 s, a quarter of the duration, so x grows by
// 0.25. At scale 0 the tween holds its place.
TEST_F(TweenTest, RunsOnScaledGameTime) {
    SceneObject& piece = Piece();
    engine::Time::SetTimeScale(0.5);
    Tweens::Move(piece, {1, 0, 0}, 0.5);
    EXPECT_EQ(TrackX(piece, 3), (std::vector<float>{0, 0.25f, 0.5f}));
    engine::Time::SetTimeScale(0);
    EXPECT_EQ(TrackX(piece, 2), (std::vector<float>{0.5f, 0.5f}));
    // The scale is global, so it goes back to 1 for the tests that follow.
    engine::Time::SetTimeScale(1);
}

TEST_F(TweenTest, TargetSwitchedOffMidwayStillArrivesAndCompletes) {
    SceneObject& piece = Piece();
    bool completed = false;
    Tweens::Move(piece, {2, 0, 0}, 0.5).SetOnComplete([&] { completed = true; });
    RunFrames(2);
    // Switched off at x = 1, halfway. Progress must not depend on the target being active, or the
    // object would keep a half-done position.
    piece.SetActive(false);  // back in its pool
    RunFrames(2);
    EXPECT_TRUE(completed);
    EXPECT_EQ(piece.Position().x, 2);
}

TEST_F(TweenTest, CancelByIdOrByTargetStopsWithoutCompletion) {
    SceneObject& a = Piece();
    SceneObject& b = Piece();
    std::vector<std::string> completed;
    auto first = Tweens::Move(a, {4, 0, 0}, 1).SetOnComplete([&] { completed.push_back("a move"); });
    Tweens::Scale(a, {2, 2, 2}, 1).SetOnComplete([&] { completed.push_back("a scale"); });
    Tweens::Move(b, {4, 0, 0}, 1).SetOnComplete([&] { completed.push_back("b move"); });
    Tweens::Rotate(b, 45, 1).SetOnComplete([&] { completed.push_back("b rotate"); });
    RunFrames(2);
    // Cancelling by id ends just the move; cancelling by target further down ends both of b's
    // tweens. Two frames have moved each piece to 1, and both stay there, since a cancel neither
    // jumps to the end nor goes back.
    Tweens::Cancel(first.Id());
    EXPECT_FALSE(Tweens::IsTweening(first.Id()));
    EXPECT_TRUE(Tweens::IsTweening(a));  // its scale goes on
    Tweens::Cancel(b);
    EXPECT_FALSE(Tweens::IsTweening(b));
    RunFrames(5);
    EXPECT_EQ(completed, std::vector<std::string>{"a scale"});
    EXPECT_EQ(a.Position().x, 1);  // where the cancel left it
    EXPECT_EQ(b.Position().x, 1);
    // The handle outlives its tween, so a late setter must be ignored, not run at once or attached
    // to another tween.
    first.SetOnComplete([] { FAIL() << "setters of an ended tween do nothing"; });
    RunFrames(1);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensWithoutTouchingIt) {
    SceneObject& piece = Piece();
    int calls = 0;
    Tweens::Move(piece, {4, 0, 0}, 1).SetOnComplete([&] { ++calls; });
    Tweens::Value(&piece, 0, 1, 1, [&](float) { ++calls; });
    RunFrames(2);
    // The value callback has already run in the first two frames, so the count starts again just
    // before the target is destroyed.
    calls = 0;
    engine::Destroy(&piece);
    RunFrames(6);  // the object's memory is freed at the end of the first of these
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, CompletionMayChainTheNextTweenWhichStartsNextFrame) {
    SceneObject& piece = Piece();
    Tweens::Scale(piece, {2, 2, 2}, 0.25).SetOnComplete([&] {
        Tweens::Scale(piece, {1, 1, 1}, 0.25).SetOnComplete([] { throw std::runtime_error("late"); });
    });
    RunFrames(2);
    EXPECT_EQ(piece.GetTransform().localScale.x, 2);
    EXPECT_EQ(Tweens::Count(), 1u);  // the chained one, waiting for the next frame
    halvorn_test::ExpectError("Exception in tween");
    RunFrames(1);
    EXPECT_EQ(piece.GetTransform().localScale.x, 1);
    // A throwing completion is logged, and its tween is still removed.
    EXPECT_EQ(Tweens::Count(), 0u);
}

}  // namespace
