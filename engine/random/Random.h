// The one random generator of the run, shared by everything that picks at
// random (new candy colours, slides, hints, particles), so a test that seeds it
// replays a whole level. The game never seeds it: the first draw seeds it from
// the system's entropy. Main thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Random {
public:
    // An integer in [0, n); 0 when n is 0 or less.
    static int Range(int n);
    // An integer in [min, max); min when the range is empty.
    static int Range(int min, int max);
    // A float in [0, 1], both ends included.
    static float Value();
    // A float in [min, max].
    static float Range(float min, float max);

    // Fisher-Yates from the end: while n > 1, k = Range(n), n decreases by
    // one, the items at k and n change places.
    template <class T>
    static void Shuffle(std::vector<T>& items) {
        int n = static_cast<int>(items.size());
        while (n > 1) {
            const int k = Range(n);
            --n;
            std::swap(items[static_cast<std::size_t>(k)], items[static_cast<std::size_t>(n)]);
        }
    }

    // Tests only: makes every later draw a function of `seed`.
    static void SeedForTests(std::uint64_t seed);
    // Back to an entropy seed at the next draw (the test fixtures call it).
    static void Unseed();
};

}  // namespace engine
