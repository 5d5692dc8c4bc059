// What composite filters (the stereo and mid/side adapters) do with the stream vectors of a block
// before they hand it on: count them, and silence the outputs of a block they cannot process.
#pragma once

#include "Orvik/Audio/DSP/AudioStream.h"
#include "Orvik/Containers/Vector.h"

namespace Orvik::Audio::DSP {

// The number of streams in `streams`; a null vector holds none.
inline int CountStreams(const Containers::IConstVector<IAudioStream>* streams) {
    return streams != nullptr ? streams->GetCount() : 0;
}

// Writes silence into every output stream that can be written, so that a block skipped because
// its vectors are shorter than the filter declares leaves no stale samples behind. Null does nothing.
void SilenceOutputs(Containers::IVector<IAudioStream>* outputs);

} // namespace Orvik::Audio::DSP
