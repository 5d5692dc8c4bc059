// Parameter values: fixed and resizable float lists that are harmless to read or write out of range.
#include "Orvik/Audio/DSP/ParamsValues.h"

#include <algorithm>
#include <cstddef>

namespace Orvik::Audio::DSP {

CParamsValues::CParamsValues(int count, const float* initial) {
    // Returning here leaves a null array and a count of 0, so IsInRange rejects every index and
    // the null array is never read.
    if (count <= 0)
        return;
    m_values = std::make_unique<float[]>(static_cast<std::size_t>(count)); // zeros
    m_count = count;
    if (initial != nullptr)
        std::copy(initial, initial + count, m_values.get());
}

// The delegated constructor allocates and zeroes first; the loop then runs to m_count, which stays
// 0 if the source reports a negative count.
CParamsValues::CParamsValues(const Containers::IConstValueVector<float>& source) : CParamsValues(source.GetCount()) {
    for (int i = 0; i < m_count; ++i)
        m_values[i] = source.GetValue(i);
}

CParamsValues::CParamsValues(const CParamsValues& other) : CParamsValues(other.m_count, other.m_values.get()) {}

CDynamicParamsValues::CDynamicParamsValues(const CDynamicParamsValues& other)
    : IConstCount(), IConstValueVector<float>(), IValueVector<float>(), m_values(other.m_values) {}

CDynamicParamsValues& CDynamicParamsValues::operator=(const CDynamicParamsValues& other) {
    if (this != &other) {
        // Sizing comes before copying, since the destination must have room and its data pointer
        // may change when the storage grows.
        m_values.SetSize(other.m_values.size, false);
        Core::TMemoryCopier::Copy(other.m_values.data, m_values.data, other.m_values.size);
    }
    return *this;
}

void CDynamicParamsValues::SetCount(int count) {
    const int kept = m_values.size;
    m_values.SetSize(count, false);
    // Growing from 2 to 5 zeroes entries 2, 3 and 4, which may hold leftovers in reused storage;
    // shrinking never enters the loop.
    for (int i = kept; i < m_values.size; ++i)
        m_values.data[i] = 0.0f;
}

} // namespace Orvik::Audio::DSP
