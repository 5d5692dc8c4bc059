// The split of a full-stereo filter's parameter values into the values of one of its cores.
#include "Orvik/Audio/DSP/StereoParamsSplit.h"

#include <algorithm>

namespace Orvik::Audio::DSP {

CStereoParamsRange ResolveStereoParamsRange(int count, int first, int last) {
    const int lastItem = count - 1;
    CStereoParamsRange range;
    range.last = last == -1 ? lastItem : std::clamp(last, -1, lastItem);
    range.first = std::clamp(first, 0, range.last + 1);
    return range;
}

void SplitStereoParams(const Containers::IConstValueVector<float>& joined, int first, int last, int coreCount,
                       EStereoChannel channel, CDynamicParamsValues& destination) {
    const CStereoParamsRange range = ResolveStereoParamsRange(coreCount, first, last);
    const int width = range.GetWidth();
    const int joinedCount = joined.GetCount();
    destination.SetCount(coreCount);
    for (int i = 0; i < coreCount; ++i) {
        // The left core reads everything up to the end of its range in place and skips the right
        // copies after it; the right core skips the left copies from the start of the range on.
        const bool inPlace = channel == kLeftChannel ? i <= range.last : i < range.first;
        const int index = inPlace ? i : i + width;
        destination.SetValue(i, index < joinedCount ? joined.GetValue(index) : 0.0f);
    }
}

} // namespace Orvik::Audio::DSP
