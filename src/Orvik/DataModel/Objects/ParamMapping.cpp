// The value mapping of param links and param connections.
#include "Orvik/DataModel/Objects/ParamMapping.h"

namespace Orvik::DataModel::Objects {

float NormalizeParamValue(float x, const IConstParamInfo& info) {
    const float min = info.GetMin();
    const float max = info.GetMax();
    const float offset = x - min;
    // Equal bounds would divide by zero, so the bare distance is returned: on 5..5, 7 gives 2.
    return max == min ? offset : offset / (max - min);
}

float DenormalizeParamValue(float position, const IConstParamInfo& info) {
    const float min = info.GetMin();
    return (info.GetMax() - min) * position + min;
}

float MapParamValue(float x, const IConstParamInfo& source, const IConstParamInfo& destination,
                    const Math::IFunction& function, bool normalized, bool reversed) {
    if (normalized) {
        float position = function.GetValue(NormalizeParamValue(x, source));
        // Reversal comes after the function, on the destination side: with the identity, 25 on
        // 0..100 becomes 0.25, then 0.75, and lands at 7.5 on 0..10.
        if (reversed)
            position = 1.0f - position;
        return DenormalizeParamValue(position, destination);
    }
    const float y = function.GetValue(x);
    // Mirrors y about the middle of the destination range: on 2..10, 3 becomes 9.
    return reversed ? (destination.GetMax() - y) + destination.GetMin() : y;
}

float MapParamValueBack(float x, const IConstParamInfo& source, const IConstParamInfo& destination,
                        const Math::IFunction& inverse, bool normalized, bool reversed) {
    if (normalized) {
        float position = NormalizeParamValue(x, destination);
        // The forward mapping reverses last, so the way back undoes that first: 7.5 on 0..10 is
        // 0.75, then 0.25, which the identity places at 25 on 0..100.
        if (reversed)
            position = 1.0f - position;
        return DenormalizeParamValue(inverse.GetValue(position), source);
    }
    const float y = reversed ? (source.GetMax() - x) + source.GetMin() : x;
    return inverse.GetValue(y);
}

} // namespace Orvik::DataModel::Objects
