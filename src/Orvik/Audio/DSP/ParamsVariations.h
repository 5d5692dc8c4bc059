// Parameter variations: how a filter's input parameters move inside one block. Variation 0 holds
// the values at the block's first sample, variation 1 the increment added after each sample and
// variation 2 the amount added to that increment after each sample, so the value at sample n is
// s + n * d1 + d2 * n * (n + 1) / 2 (missing variations count as 0).
#pragma once

#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Containers/ValueVector.h"
#include "Orvik/Core/DynamicVector.h"

#include <array>
#include <memory>

namespace Orvik::Audio::DSP {

class IParamsVariations {
public:
    // How many variations are meaningful for this block, 0 to 3: 0 when no parameter changed,
    // 1 for new values without movement inside the block.
    virtual int GetCount() const = 0;
    // Variation `index`; null when it does not exist.
    virtual const Containers::IConstValueVector<float>* Get(int index) const = 0;
    virtual ~IParamsVariations() = default;
};

// The host binding's variations: three vectors of one size, refilled for every block, of which
// the count says how many are meaningful.
class CParamsVariations : public virtual IParamsVariations {
public:
    static constexpr int kVariationsCount = 3;

    // Three vectors of `paramsCount` zeros; all three count.
    explicit CParamsVariations(int paramsCount);
    CParamsVariations(const CParamsVariations&) = delete;
    CParamsVariations& operator=(const CParamsVariations&) = delete;

    int GetCount() const override { return m_count; }
    // Any of the three vectors, whatever the count; null outside them.
    const Containers::IConstValueVector<float>* Get(int index) const override;

    // Copies `values` into vector `index` when that vector exists and has as many values as the
    // source; otherwise changes nothing.
    virtual void SetValues(int index, const Containers::IConstValueVector<float>& values);

    // Kept within 0 .. 3.
    void SetCount(int count);

private:
    std::array<std::unique_ptr<CParamsValues>, kVariationsCount> m_vectors;
    int m_count = kVariationsCount;
};

// Variations owned by composite filters, one set per inner filter, refilled from the block's
// variations before each inner filter runs. Resizing to sizes already held allocates nothing.
class CDynamicParamsVariations : public virtual IParamsVariations {
public:
    // `variationsCount` vectors of `paramsCount` zeros.
    explicit CDynamicParamsVariations(int variationsCount = 0, int paramsCount = 0);
    CDynamicParamsVariations(const CDynamicParamsVariations& other) = default;
    CDynamicParamsVariations& operator=(const CDynamicParamsVariations& other) = default;

    int GetCount() const override { return m_vectors.size; }
    // Null outside [0, GetCount()).
    const Containers::IConstValueVector<float>* Get(int index) const override;

    // The slice [first, first + count) of every variation of `source`, which belongs to one
    // inner filter: as many vectors as the source has, each of `count` values.
    void SetFrom(const IParamsVariations& source, int first, int count);

    // Every vector resized to `count` values; new values are 0.0.
    void SetParamsCount(int count);

    // Keeps the first `count` vectors, or adds vectors of `paramsCount` zeros up to `count`, and
    // sizes every vector to `paramsCount` values. Counts that fit the storage held allocate nothing.
    void SetVariationsCount(int count, int paramsCount);

    // Drops the trailing vectors that hold only zeros, down to vector 1: vector 0 always stays.
    void TrimZeroVariations();

    // Re-expresses the variations for a stream with twice as many samples over the same time (an
    // inner filter running at twice the rate): the value at new sample 2n is the old value at n.
    void ScaleToDoubleRate();

    // Vector `index` for writing; the caller keeps 0 <= index < GetCount().
    CDynamicParamsValues& GetVariation(int index) { return m_vectors.data[index]; }

private:
    Core::TDynamicVector<CDynamicParamsValues> m_vectors;
};

} // namespace Orvik::Audio::DSP
