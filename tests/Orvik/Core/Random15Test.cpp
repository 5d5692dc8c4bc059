// Tests of the process-wide 15-bit generator.
#include "Orvik/Core/Random15.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Orvik::Core;

TEST(Random15, SeedingRestartsTheSequence) {
    SeedRandom15(1);
    // The classic sequence drawn from seed 1.
    const std::vector<int> expected = {41, 18467, 6334, 26500, 19169};
    std::vector<int> drawn;
    for (std::size_t i = 0; i < expected.size(); ++i)
        drawn.push_back(NextRandom15());
    EXPECT_EQ(drawn, expected);

    // Five numbers were drawn since the first seeding, so getting 41 again proves a restart and
    // not a continuation.
    SeedRandom15(1);
    EXPECT_EQ(NextRandom15(), 41);
}

TEST(Random15, StaysWithinFifteenBitsAndLeavesTheCLibraryGeneratorAlone) {
    std::srand(77);
    const int firstLibraryDraw = std::rand();
    // Seeded again so that the library's next draw must equal the one just noted, unless something
    // in between draws or reseeds.
    std::srand(77);

    SeedRandom15(12345);
    int highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const int value = NextRandom15();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, kRandom15Max);
        highest = std::max(highest, value);
    }
    // Fourteen bits reach only 16383, so a generator that lost its top bit would fail here.
    EXPECT_GT(highest, 32000);
    EXPECT_EQ(std::rand(), firstLibraryDraw);
}
