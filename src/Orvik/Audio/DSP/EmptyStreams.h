// Silent channels: a stream whose every sample reads 0.0 and that cannot be written, and a vector
// of such channels, built on the stack wherever a filter runs without input.
#pragma once

#include "Orvik/Audio/DSP/AudioStream.h"
#include "Orvik/Containers/Vector.h"

namespace Orvik::Audio::DSP {

// Stride 0 over one zero float, so a reader may walk as far as it likes and reads silence.
class CEmptyStream : public virtual IAudioStream {
public:
    explicit CEmptyStream(int samplesCount = 0) : m_samplesCount(samplesCount) {}
    virtual ~CEmptyStream() = default;

    float* GetBuffer() override { return nullptr; } // nothing can be written
    const float* GetBuffer() const override { return &m_zero; }
    int GetSamplesCount() const override { return m_samplesCount; }
    int GetStride() const override { return 0; }

private:
    float m_zero = 0.0f;
    int m_samplesCount;
};

// `count` silent channels of `samplesCount` samples: every index yields the same stream.
class CEmptyStreams : public virtual Containers::IVector<IAudioStream> {
public:
    CEmptyStreams(int count, int samplesCount) : m_count(count), m_stream(samplesCount) {}

    int GetCount() const override { return m_count; }
    const IAudioStream* GetAt(int /*index*/) const override { return &m_stream; }
    IAudioStream* GetAt(int /*index*/) override { return &m_stream; }

private:
    int m_count;
    CEmptyStream m_stream;
};

} // namespace Orvik::Audio::DSP
