// Binding a frame cursor to a block's streams.
#include "Orvik/Audio/DSP/StreamFrameCursor.h"

#include <algorithm>

namespace Orvik::Audio::DSP {

// Sizes the per-channel arrays once, then points them at each block's buffers. Begin has to
// succeed before frames are read or written, since it sets the buffers, the strides and the
// position. An exponent of 3 gives the mask 7, so frames 0, 8 and 16 refresh; the clamp to 30
// keeps the shift within an int.
CStreamFrameCursor::CStreamFrameCursor(int inputs, int outputs, int intervalExponent)
    : m_frame(std::max(inputs, 0)), m_inputs(std::max(inputs, 0)), m_inputStrides(std::max(inputs, 0)),
      m_outputs(std::max(outputs, 0)), m_outputStrides(std::max(outputs, 0)), m_inputsCount(std::max(inputs, 0)),
      m_outputsCount(std::max(outputs, 0)), m_intervalMask((1 << std::clamp(intervalExponent, 0, 30)) - 1) {
    std::fill_n(m_frame.data, m_inputsCount, 0.0f);
}

bool CStreamFrameCursor::Begin(const Containers::IConstVector<IAudioStream>& inputs,
                               Containers::IVector<IAudioStream>& outputs) {
    if (inputs.GetCount() < m_inputsCount || outputs.GetCount() < m_outputsCount)
        return false;
    // Every buffer is checked before the first one is stored, so a refused block leaves the
    // previous binding and position untouched.
    for (int i = 0; i < m_inputsCount; ++i)
        if (inputs.GetAt(i)->GetBuffer() == nullptr)
            return false;
    for (int j = 0; j < m_outputsCount; ++j)
        if (outputs.GetAt(j)->GetBuffer() == nullptr)
            return false;
    for (int i = 0; i < m_inputsCount; ++i) {
        const IAudioStream& stream = *inputs.GetAt(i);
        m_inputs.data[i] = stream.GetBuffer();
        m_inputStrides.data[i] = stream.GetStride();
    }
    for (int j = 0; j < m_outputsCount; ++j) {
        IAudioStream& stream = *outputs.GetAt(j);
        m_outputs.data[j] = stream.GetBuffer();
        m_outputStrides.data[j] = stream.GetStride();
    }
    m_position = 0;
    return true;
}

} // namespace Orvik::Audio::DSP
