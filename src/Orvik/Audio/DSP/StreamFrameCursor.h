// A frame cursor over a block's streams: reads one sample of every input stream into a frame and
// writes a frame to the output streams, each stream at its own stride, so that multi-channel cores
// work frame by frame. The interval mask says on which frames derived values are refreshed.
#pragma once

#include "Orvik/Audio/DSP/AudioStream.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/DynamicVector.h"

#include <cstddef>

namespace Orvik::Audio::DSP {

// Sized once at construction; binding a block and moving through it allocate nothing.
class CStreamFrameCursor {
public:
    // `inputs` and `outputs` channels (negative counts give none); refresh every 2^exponent frames.
    CStreamFrameCursor(int inputs, int outputs, int intervalExponent = 0);
    CStreamFrameCursor(const CStreamFrameCursor&) = default;
    CStreamFrameCursor& operator=(const CStreamFrameCursor&) = default;

    // Binds the block's streams, starting at their first samples. False, and nothing bound, when
    // there are fewer input or output streams than channels, or a stream cannot be read or written.
    bool Begin(const Containers::IConstVector<IAudioStream>& inputs, Containers::IVector<IAudioStream>& outputs);

    // The next sample of every input into the frame; returns the frame (one value per input).
    const float* ReadFrame() {
        for (int i = 0; i < m_inputsCount; ++i)
            m_frame.data[i] = m_inputs.data[i][static_cast<std::ptrdiff_t>(m_position) * m_inputStrides.data[i]];
        return m_frame.data;
    }
    // Value j of `frame` into output j at the current frame.
    void WriteFrame(const float* frame) {
        for (int j = 0; j < m_outputsCount; ++j)
            m_outputs.data[j][static_cast<std::ptrdiff_t>(m_position) * m_outputStrides.data[j]] = frame[j];
    }
    // Moves every stream on by one sample.
    void Advance() { ++m_position; }

    // Whether frame `index` of a block is one on which derived values are refreshed.
    bool IsRefreshFrame(int index) const { return (index & m_intervalMask) == 0; }

    const float* GetFrame() const { return m_frame.data; }
    int GetInputsCount() const { return m_inputsCount; }
    int GetOutputsCount() const { return m_outputsCount; }
    int GetIntervalMask() const { return m_intervalMask; }

private:
    template <class T> using CArray = Core::TDynamicVector<T, Core::CStepGrowthStrategy, Core::TMemoryCopier>;

    CArray<float> m_frame;
    CArray<const float*> m_inputs;
    CArray<int> m_inputStrides;
    CArray<float*> m_outputs;
    CArray<int> m_outputStrides;
    int m_position = 0; // the frame within the bound block
    int m_inputsCount;
    int m_outputsCount;
    int m_intervalMask;
};

} // namespace Orvik::Audio::DSP
