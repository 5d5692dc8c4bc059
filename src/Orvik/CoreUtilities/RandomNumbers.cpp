// Random draws for the framework.
#include "Orvik/CoreUtilities/RandomNumbers.h"

#include "Orvik/Core/Random15.h"

#include <algorithm>
#include <ctime>

namespace Orvik::CoreUtilities {

namespace {

// How many draws a reseed may discard: the first draw after seeding modulo this.
constexpr int kDiscardRange = 10;

} // namespace

float RandomFloat(float min, float max) {
    constexpr float kScale = 1.0f / static_cast<float>(Core::kRandom15Max);
    const float draw = static_cast<float>(Core::NextRandom15());
    const float value = min + draw * kScale * (max - min);
    // The largest draw times the rounded scale can exceed 1, and the sum can round past max.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

void ReseedRandom() {
    Core::SeedRandom15(static_cast<unsigned int>(std::clock()));
    Core::SeedRandom15(static_cast<unsigned int>(Core::NextRandom15()));
    for (int discarded = Core::NextRandom15() % kDiscardRange; discarded > 0; --discarded)
        Core::NextRandom15();
}

} // namespace Orvik::CoreUtilities
