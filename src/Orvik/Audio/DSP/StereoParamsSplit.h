// How a full-stereo filter lays out the parameters of its two mono cores: the range [first, last]
// of per-channel parameters, each shown once per channel, and the split of the joined values
// back into the values of one core.
#pragma once

#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Containers/ValueVector.h"

namespace Orvik::Audio::DSP {

// The per-channel range of a list of `count` items with -1 standing for the last item, kept
// within 0 <= first <= last + 1 and last < count so that it never reaches outside the list.
// first = last + 1 is the empty range: nothing is doubled.
struct CStereoParamsRange {
    int first = 0;
    int last = -1;

    // The number of items shown once per channel.
    int GetWidth() const { return last - first + 1; }
};

CStereoParamsRange ResolveStereoParamsRange(int count, int first, int last);

// The channels of a stereo pair, in stream order.
enum EStereoChannel : int { kLeftChannel = 0, kRightChannel = 1 };

// Writes into `destination`, resized to `coreCount`, the values of one core out of the joined
// values of both: the shared items before the range, the channel's own copies of the range, then
// the shared items after it. `first` and `last` are the range as stored (last -1 = the core's last
// parameter). Joined values beyond their count are ignored; a core value whose joined value is
// missing reads 0.0. Allocates only when the destination is smaller than it ever was.
void SplitStereoParams(const Containers::IConstValueVector<float>& joined, int first, int last, int coreCount,
                       EStereoChannel channel, CDynamicParamsValues& destination);

} // namespace Orvik::Audio::DSP
