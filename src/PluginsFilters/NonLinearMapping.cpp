// The parametric equaliser's non-linear stages: "Non Linear" and "Comp-Dist" to compressor values.
#include "PluginsFilters/NonLinearMapping.h"

namespace PluginsFilters {

// Derives five compressor values from two percentages, computing the terms both cases share first
// and then adding the ramp-start offsets and times.
void ComputeNonLinearMapping(float nonLinear, float compDist, bool isRampStart,
                             Orvik::Containers::IValueVector<float>& out) {
    const float a = nonLinear * 0.01f;
    float attack = 0.0f;
    float decay = 0.0f;
    float threshold = -6.0f * a;
    float slope = -0.4f * a;
    if (isRampStart) {
        float c = 1.0f - compDist * 0.01f;
        // Squaring twice gives the fourth power: `compDist` 50 makes c 0.5, then 0.25, then
        // 0.0625, so attack is 15.625.
        c *= c;
        c *= c;
        attack = 250.0f * c;
        decay = 500.0f * c;
        threshold += 5.0f;
        slope += 0.5f;
    }
    out.SetValue(0, attack);
    out.SetValue(1, decay);
    out.SetValue(2, threshold);
    out.SetValue(3, slope);
    out.SetValue(4, 5.0f * a);
}

} // namespace PluginsFilters
