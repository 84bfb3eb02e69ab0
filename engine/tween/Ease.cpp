/*
 * Maps linear progress to eased progress with one closed formula per curve. Ease settles both ends
 * first, so the formulas work only on progress between 0 and 1. The helpers hold the shapes that
 * several curves share, and InOut builds a two-sided curve from two half-size copies of an in
 * curve. No state is kept, so calls do not affect each other.
 */
#include <cmath>
#include <numbers>

#include "engine/tween/EaseType.h"

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;

// Four parabolas: the first rises from 0 to 1, the others dip to 0.75, 0.9375 and 0.984375 and
// return to 1. They meet because n is d squared: at t = 2/d the second gives 7.5625 * (0.5/2.75)^2
// + 0.75 = 1.
double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// In-out from an in curve: the in curve on the first half, mirrored on the second.
template <class In>
double InOut(double t, In in) {
    // The halves meet at 0.5 only if in(1) is 1. With a quadratic in curve, t = 0.75 gives 1 -
    // 0.25 / 2 = 0.875.
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

double Power(double t, int n) { return std::pow(t, n); }
double OutPower(double t, int n) { return 1 - std::pow(1 - t, n); }

}  // namespace

double Ease(EaseType type, double t) {
    // Without these two lines the exponential in curve would start at 2^-10, about 0.001, and the
    // circular in curve would take the root of a negative number past 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr double back = 1.70158;
    constexpr double elastic = 2 * kPi / 3;
    switch (type) {
        case EaseType::EaseOutQuad:
            return OutPower(t, 2);
        case EaseType::EaseInQuad:
            return Power(t, 2);
        case EaseType::EaseInOutQuad:
            return InOut(t, [](double x) { return Power(x, 2); });
        case EaseType::EaseInCubic:
            return Power(t, 3);
        case EaseType::EaseOutCubic:
            return OutPower(t, 3);
        case EaseType::EaseInOutCubic:
            return InOut(t, [](double x) { return Power(x, 3); });
        case EaseType::EaseInQuart:
            return Power(t, 4);
        case EaseType::EaseOutQuart:
            return OutPower(t, 4);
        case EaseType::EaseInOutQuart:
            return InOut(t, [](double x) { return Power(x, 4); });
        case EaseType::EaseInQuint:
            return Power(t, 5);
        case EaseType::EaseOutQuint:
            return OutPower(t, 5);
        case EaseType::EaseInOutQuint:
            return InOut(t, [](double x) { return Power(x, 5); });
        case EaseType::EaseInSine:
            return 1 - std::cos(t * kPi / 2);
        case EaseType::EaseOutSine:
            return std::sin(t * kPi / 2);
        case EaseType::EaseInOutSine:
            return (1 - std::cos(kPi * t)) / 2;
        case EaseType::EaseInExpo:
            return std::pow(2, 10 * t - 10);
        case EaseType::EaseOutExpo:
            return 1 - std::pow(2, -10 * t);
        case EaseType::EaseInOutExpo:
            return InOut(t, [](double x) { return x <= 0 ? 0 : std::pow(2, 10 * x - 10); });
        case EaseType::EaseInCirc:
            return 1 - std::sqrt(1 - t * t);
        case EaseType::EaseOutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case EaseType::EaseInOutCirc:
            return InOut(t, [](double x) { return 1 - std::sqrt(1 - x * x); });
        case EaseType::EaseInBounce:
            return 1 - OutBounce(1 - t);
        case EaseType::EaseOutBounce:
            return OutBounce(t);
        case EaseType::EaseInOutBounce:
            return InOut(t, [](double x) { return 1 - OutBounce(1 - x); });
        case EaseType::EaseInBack:
            return (back + 1) * t * t * t - back * t * t;
        case EaseType::EaseOutBack: {
            const double u = t - 1;
            return 1 + (back + 1) * u * u * u + back * u * u;
        }
        case EaseType::EaseInOutBack: {
            // InOut halves the dip of the in curve. The larger factor makes that dip about -0.2,
            // so the result still reaches about -0.1, like EaseInBack.
            constexpr double c = back * 1.525;
            return InOut(t, [](double x) { return x * x * ((c + 1) * x - c); });
        }
        case EaseType::EaseInElastic:
            // The 10.75 sets the phase: near t = 1 the sine argument nears -0.75 * 2 * pi / 3 =
            // -pi / 2, so the product nears 1.
            return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * elastic);
        case EaseType::EaseOutElastic:
            return std::pow(2, -10 * t) * std::sin((10 * t - 0.75) * elastic) + 1;
        case EaseType::EaseInOutElastic: {
            constexpr double c = 2 * kPi / 4.5;
            return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c)) / 2
                           : std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c) / 2 + 1;
        }
        case EaseType::NotUsed:
        case EaseType::Linear:
        default:
            return t;
    }
}

}  // namespace engine
