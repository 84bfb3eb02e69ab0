#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frame/steps/detail/StepIndex.h"

namespace {

using Halvorn::Util::ExecutionStep;
using Halvorn::Util::detail::StepIndex;

// Steps are identities to the index, never read: made-up addresses will do.
const ExecutionStep* At(std::uintptr_t address) { return reinterpret_cast<const ExecutionStep*>(address); }

TEST(StepIndexTest, KeepsTheFirstNumberOfEveryStepThroughGrowth) {
    constexpr std::uint32_t kCount = 3000;
    // Spaced as small allocations are, as pages are, and far apart.
    for (const std::uintptr_t stride : {std::uintptr_t{16}, std::uintptr_t{4096}, std::uintptr_t{1} << 24}) {
        SCOPED_TRACE(stride);
        StepIndex index;  // never reset: grows from nothing
        const std::uintptr_t base = 0x10000;
        for (std::uint32_t i = 0; i < kCount; ++i) EXPECT_TRUE(index.Insert(At(base + i * stride), i).second);
        for (std::uint32_t i = 0; i < kCount; ++i) {
            const auto [number, added] = index.Insert(At(base + i * stride), kCount + i);
            EXPECT_FALSE(added);
            EXPECT_EQ(number, i);
            EXPECT_EQ(index.Find(At(base + i * stride)), i);
        }
        EXPECT_EQ(index.Size(), kCount);
        EXPECT_EQ(index.Find(At(base + kCount * stride)), StepIndex::kAbsent);

        index.Reset(10);
        EXPECT_EQ(index.Size(), 0u);
        EXPECT_EQ(index.Find(At(base)), StepIndex::kAbsent);
    }
    EXPECT_EQ(StepIndex().Find(At(0x10000)), StepIndex::kAbsent);
}

}  // namespace
