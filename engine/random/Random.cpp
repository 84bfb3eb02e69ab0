#include "engine/random/Random.h"

#include <limits>
#include <optional>
#include <random>

namespace engine {

namespace {

// The standard distributions differ between standard libraries; the draws
// below are written out so a seed means the same sequence everywhere.
std::optional<std::mt19937_64>& Generator() {
    static std::optional<std::mt19937_64> generator;
    return generator;
}

std::mt19937_64& Engine() {
    auto& generator = Generator();
    if (!generator) {
        std::random_device entropy;
        const std::uint64_t seed = (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
        generator.emplace(seed);
    }
    return *generator;
}

// Uniform in [0, bound) without modulo bias: draws above the largest multiple
// of `bound` are thrown back.
std::uint64_t Below(std::uint64_t bound) {
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % bound;
    for (;;) {
        const std::uint64_t draw = Engine()();
        if (draw < limit) return draw % bound;
    }
}

}  // namespace

int Random::Range(int n) { return n <= 0 ? 0 : static_cast<int>(Below(static_cast<std::uint64_t>(n))); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Below(span)));
}

float Random::Value() {
    // 24 bits: every float step of [0, 1] reachable, 1 included.
    constexpr std::uint64_t kSteps = 1u << 24;
    return static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

void Random::SeedForTests(std::uint64_t seed) { Generator().emplace(seed); }

void Random::Unseed() { Generator().reset(); }

}  // namespace engine
