// Parameter values: a filter's input parameters as a flat list of floats, index i being input
// parameter i. CParamsValues has a fixed size; CDynamicParamsValues is resized by its owner.
#pragma once

#include "Orvik/Containers/ValueVector.h"
#include "Orvik/Core/DynamicVector.h"

#include <memory>

namespace Orvik::Audio::DSP {

// Reading outside [0, count) gives 0.0 and writing there does nothing.
class CParamsValues : public virtual Containers::IValueVector<float> {
public:
    // `count` values copied from `initial`, or all 0.0 when it is null. A count of 0 (or less)
    // allocates nothing.
    explicit CParamsValues(int count = 0, const float* initial = nullptr);
    // The source's count and every value read through GetValue.
    explicit CParamsValues(const Containers::IConstValueVector<float>& source);
    CParamsValues(const CParamsValues& other);
    CParamsValues& operator=(const CParamsValues&) = delete;
    ~CParamsValues() override = default;

    int GetCount() const override { return m_count; }
    float GetValue(int index) const override { return IsInRange(index) ? m_values[index] : 0.0f; }
    void SetValue(int index, float value) override {
        if (IsInRange(index))
            m_values[index] = value;
    }

private:
    bool IsInRange(int index) const { return index >= 0 && index < m_count; }

    std::unique_ptr<float[]> m_values;
    int m_count = 0;
};

// The resizable form, owned by composite filters. Reading outside [0, size) gives 0.0 and
// writing there does nothing, as for CParamsValues.
class CDynamicParamsValues : public virtual Containers::IValueVector<float> {
public:
    using Values = Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier>;

    CDynamicParamsValues() = default;
    // The copy holds the source's values.
    CDynamicParamsValues(const CDynamicParamsValues& other);
    // Takes the source's values; allocates only when the storage held is too small.
    CDynamicParamsValues& operator=(const CDynamicParamsValues& other);
    ~CDynamicParamsValues() override = default;

    int GetCount() const override { return m_values.size; }
    float GetValue(int index) const override { return IsInRange(index) ? m_values.data[index] : 0.0f; }
    void SetValue(int index, float value) override {
        if (IsInRange(index))
            m_values.data[index] = value;
    }

    // Keeps the first values and sets the new ones to 0.0; a size that fits the storage already
    // held allocates nothing.
    void SetCount(int count);

    Values& GetValues() { return m_values; }
    const Values& GetValues() const { return m_values; }

private:
    bool IsInRange(int index) const { return index >= 0 && index < m_values.size; }

    Values m_values;
};

} // namespace Orvik::Audio::DSP
