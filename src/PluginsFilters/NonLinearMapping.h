// The parametric equaliser's non-linear stages: how "Non Linear" and "Comp-Dist" become the five
// parameters of a framework compressor.
#pragma once

#include "Orvik/Containers/ValueVector.h"

namespace PluginsFilters {

inline constexpr int kNonLinearMappingCount = 5;

// Writes the compressor's values 0 .. 4 into `out` (attack and decay in ms, threshold in dB, slope
// as a plain factor, knee level in dB). With a = `nonLinear` × 0.01 and c = (1 − `compDist` × 0.01)^4:
//   - for the parameter values and a block's first variation (`isRampStart`): 250 c, 500 c,
//     5 − 6a, 0.5 − 0.4a, 5a, so "Comp-Dist" 0 gives a 0.25 s attack and a 0.5 s decay and 100 makes
//     the gain follow every sample;
//   - for a block's later variations (per-sample terms): 0, 0, −6a, −0.4a, 5a, the "Comp-Dist"
//     term being ignored.
// The times are handed in milliseconds because that is the unit the compressor processes.
void ComputeNonLinearMapping(float nonLinear, float compDist, bool isRampStart,
                             Orvik::Containers::IValueVector<float>& out);

} // namespace PluginsFilters
