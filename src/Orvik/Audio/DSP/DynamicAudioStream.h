// A channel that owns its samples in a resizable vector: the work streams of the bypass manager
// and of composite filters, sized to the block before every use.
#pragma once

#include "Orvik/Audio/DSP/AudioStream.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/DynamicVector.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"

namespace Orvik::Audio::DSP {

class CDynamicAudioStream : public virtual IAudioStream {
public:
    using Samples = Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier>;

    CDynamicAudioStream() = default;
    // The copy holds the source's samples.
    CDynamicAudioStream(const CDynamicAudioStream& other) : IAudioStream(), m_samples(other.m_samples) {}
    // Takes the source's size and samples; allocates only when the storage held is too small.
    CDynamicAudioStream& operator=(const CDynamicAudioStream& other) {
        if (this != &other) {
            m_samples.SetSize(other.m_samples.size, false);
            Core::TMemoryCopier::Copy(other.m_samples.data, m_samples.data, other.m_samples.size);
        }
        return *this;
    }
    virtual ~CDynamicAudioStream() = default;

    float* GetBuffer() override { return m_samples.data; }
    const float* GetBuffer() const override { return m_samples.data; }
    int GetSamplesCount() const override { return m_samples.size; }
    int GetStride() const override { return 1; }

    // The owner resizes the samples here. A size that fits the storage already held allocates
    // nothing; the samples then hold whatever they held, for the filter to overwrite.
    Samples& GetSamples() { return m_samples; }
    const Samples& GetSamples() const { return m_samples; }

private:
    Samples m_samples;
};

// Work streams owned by value and seen as a stream vector.
using CDynamicAudioStreams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

} // namespace Orvik::Audio::DSP
