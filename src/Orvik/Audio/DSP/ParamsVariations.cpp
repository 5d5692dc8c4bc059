// Parameter variations: the host's fixed three vectors and the composite filters' resizable ones.
#include "Orvik/Audio/DSP/ParamsVariations.h"

#include <algorithm>

namespace Orvik::Audio::DSP {

namespace {

// An empty vector counts as all zeros and so does -0.0, while a NaN does not, so a variation
// containing one is not trimmed.
bool HoldsOnlyZeros(const CDynamicParamsValues& values) {
    const auto& items = values.GetValues();
    return std::all_of(items.data, items.data + items.size, [](float value) { return value == 0.0f; });
}

} // namespace

// Every slot is filled here and never replaced, which is why SetValues can dereference a vector
// without a null test.
CParamsVariations::CParamsVariations(int paramsCount) {
    for (auto& vector : m_vectors)
        vector = std::make_unique<CParamsValues>(paramsCount);
}

const Containers::IConstValueVector<float>* CParamsVariations::Get(int index) const {
    if (index < 0 || index >= kVariationsCount)
        return nullptr;
    return m_vectors[static_cast<std::size_t>(index)].get();
}

// The count of meaningful variations is not touched: filling vector 2 while the count is 1 has no
// effect on GetCount() until SetCount raises it.
void CParamsVariations::SetValues(int index, const Containers::IConstValueVector<float>& values) {
    if (index < 0 || index >= kVariationsCount)
        return;
    CParamsValues& vector = *m_vectors[static_cast<std::size_t>(index)];
    const int count = vector.GetCount();
    if (count != values.GetCount())
        return;
    for (int i = 0; i < count; ++i)
        vector.SetValue(i, values.GetValue(i));
}

void CParamsVariations::SetCount(int count) { m_count = std::clamp(count, 0, kVariationsCount); }

CDynamicParamsVariations::CDynamicParamsVariations(int variationsCount, int paramsCount) : m_vectors(variationsCount) {
    SetParamsCount(paramsCount);
}

const Containers::IConstValueVector<float>* CDynamicParamsVariations::Get(int index) const {
    if (index < 0 || index >= m_vectors.size)
        return nullptr;
    // The pointer refers into the vector's own storage, so it must not be kept across a call that
    // resizes the variations.
    return &m_vectors.data[index];
}

// Both dimensions are set before the copy, and the loops then overwrite every value, so nothing
// from the previous block survives. With first = 4 and count = 2, each slice takes source values 4
// and 5; a null variation gives a slice of zeros.
void CDynamicParamsVariations::SetFrom(const IParamsVariations& source, int first, int count) {
    m_vectors.SetSize(source.GetCount(), false);
    SetParamsCount(count);
    for (int i = 0; i < m_vectors.size; ++i) {
        const Containers::IConstValueVector<float>* variation = source.Get(i);
        CDynamicParamsValues& slice = m_vectors.data[i];
        for (int j = 0; j < slice.GetCount(); ++j)
            slice.SetValue(j, variation != nullptr ? variation->GetValue(first + j) : 0.0f);
    }
}

void CDynamicParamsVariations::SetParamsCount(int count) {
    for (int i = 0; i < m_vectors.size; ++i)
        m_vectors.data[i].SetCount(count);
}

void CDynamicParamsVariations::SetVariationsCount(int count, int paramsCount) {
    const int kept = m_vectors.size;
    m_vectors.SetSize(count, false);
    // Vectors taken back into use from the storage still hold their old values.
    for (int i = kept; i < m_vectors.size; ++i)
        m_vectors.data[i].SetCount(0);
    // Growing a vector zeroes only the entries past its current size. The re-added vectors were
    // emptied above, so all their values become 0.0 here, while the first `kept` vectors hold on
    // to theirs.
    SetParamsCount(paramsCount);
}

void CDynamicParamsVariations::TrimZeroVariations() {
    int kept = m_vectors.size;
    // The scan runs from the back and stops at the first vector with a non-zero value, so a zero
    // vector 1 stays when vector 2 moves; removing it would shift vector 2 into the wrong role.
    while (kept > 1 && HoldsOnlyZeros(m_vectors.data[kept - 1]))
        --kept;
    m_vectors.SetSize(kept, false);
}

// Matching the old curve at every second new sample requires d2' = d2 / 4 and d1' = (d1 + d2') /
// 2. With s = 0, d1 = 1 and d2 = 4 the old values are 0, 5, 14; the new increments are d2' = 1 and
// d1' = 1, giving 0, 2, 5, 9, 14. Vector 0 is the starting value and does not depend on the rate.
void CDynamicParamsVariations::ScaleToDoubleRate() {
    if (m_vectors.size == 3) {
        CDynamicParamsValues& increments = m_vectors.data[1];
        CDynamicParamsValues& secondIncrements = m_vectors.data[2];
        const int count = std::min(increments.GetCount(), secondIncrements.GetCount());
        for (int i = 0; i < count; ++i) {
            // The quartered value is computed first because the new first-order increment is built
            // from it, not from the old one.
            const float secondIncrement = secondIncrements.GetValue(i) * 0.25f;
            secondIncrements.SetValue(i, secondIncrement);
            increments.SetValue(i, (increments.GetValue(i) + secondIncrement) * 0.5f);
        }
    } else if (m_vectors.size == 2) {
        CDynamicParamsValues& increments = m_vectors.data[1];
        // Without a second-order part the movement is linear, so two half steps cover one old
        // step: an increment of 4 becomes 2.
        for (int i = 0; i < increments.GetCount(); ++i)
            increments.SetValue(i, increments.GetValue(i) * 0.5f);
    }
}

} // namespace Orvik::Audio::DSP
