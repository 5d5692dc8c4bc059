// Random draws for the framework (randomised parameter values of factory presets), all taken from
// the process-wide 15-bit generator of Orvik/Core/Random15.h.
#pragma once

namespace Orvik::CoreUtilities {

// A value in [min, max] (in [max, min] when max < min): min + draw · (1/32767) · (max − min) in
// single precision, held within the bounds where rounding would step past them.
float RandomFloat(float min, float max);

// Reseeds the generator from the processor clock, then from its own first draw, and discards
// between 0 and 9 further draws.
void ReseedRandom();

// Constructing one reseeds the generator (ReseedRandom); it holds nothing.
class RandomGenerator {
public:
    RandomGenerator() { ReseedRandom(); }
};

} // namespace Orvik::CoreUtilities
