// Silencing the outputs of a block that a composite filter skips.
#include "Orvik/Audio/DSP/CompositeBlocks.h"

#include "Orvik/Audio/DSP/AudioStreamOperations.h"

namespace Orvik::Audio::DSP {

void SilenceOutputs(Containers::IVector<IAudioStream>* outputs) {
    if (outputs == nullptr)
        return;
    for (int i = 0; i < outputs->GetCount(); ++i)
        if (IAudioStream* stream = outputs->GetAt(i); stream != nullptr && stream->GetBuffer() != nullptr)
            ZeroStream(*stream);
}

} // namespace Orvik::Audio::DSP
