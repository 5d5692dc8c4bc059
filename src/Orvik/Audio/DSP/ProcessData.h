// The arguments of one processing call of a filter: the block's input and output streams, its
// length and the movement of the input parameters inside it.
#pragma once

#include "Orvik/Audio/DSP/AudioStream.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"
#include "Orvik/Containers/Vector.h"

namespace Orvik::Audio::DSP {

// A plain record that owns nothing it points to: the caller keeps all of it alive for the call.
struct CProcessData {
    // One stream per audio input of the filter, in the order of its process information; null
    // when the block has no input.
    const Containers::IConstVector<IAudioStream>* inputs = nullptr;
    // The streams that receive the output; null when nothing is to be written.
    Containers::IVector<IAudioStream>* outputs = nullptr;
    // Sample frames in the block; every stream holds at least that many.
    int samplesCount = 0;
    // Entry 0 holds the input parameter values at the block's first sample, further entries the
    // increments inside the block; null when the block carries none.
    const IParamsVariations* paramsVariations = nullptr;
};

} // namespace Orvik::Audio::DSP
