// Views that join and slice parameter values without copying: composite filters concatenate
// their inner filters' values into one list and hand each inner filter its own window of it.
#pragma once

#include "Orvik/Containers/ValueVector.h"
#include "Orvik/Containers/VectorMux.h"

namespace Orvik::Audio::DSP {

// The values of `first`, then those of `second`. Both are borrowed and must outlive the view;
// their counts are read at every call, so the view follows changes of its sources.
class CConstParamsValuesMux : public Containers::TConstValueVectorMux<float> {
public:
    CConstParamsValuesMux(const Containers::IConstValueVector<float>& first,
                          const Containers::IConstValueVector<float>& second)
        : TConstValueVectorMux(first, second) {}

    // Re-points the view, after the inner vectors may have been replaced.
    void SetVectors(const Containers::IConstValueVector<float>& first,
                    const Containers::IConstValueVector<float>& second) {
        SetSources(first, second);
    }
};

// A read-only window of `count` values of another vector, starting at `first`. It presents the
// writable interface so that it can be passed where one is expected, but writes are ignored, and
// an index outside the window reads 0.0, never a value of a neighbouring window.
class CConstParamsValuesDeMux : public virtual Containers::IValueVector<float> {
public:
    // The values first .. last, both included.
    CConstParamsValuesDeMux(const Containers::IConstValueVector<float>& source, int first, int last)
        : m_source(&source), m_first(first), m_count(last - first + 1) {}
    // The whole source.
    explicit CConstParamsValuesDeMux(const Containers::IConstValueVector<float>& source)
        : m_source(&source), m_first(0), m_count(source.GetCount()) {}

    // Moves the window, as one view is reused for every inner filter in turn.
    void SetRange(int first, int count) {
        m_first = first;
        m_count = count;
    }

    int GetCount() const override { return m_count; }
    float GetValue(int index) const override {
        return index >= 0 && index < m_count ? m_source->GetValue(m_first + index) : 0.0f;
    }
    void SetValue(int /*index*/, float /*value*/) override {}

private:
    const Containers::IConstValueVector<float>* m_source;
    int m_first;
    int m_count;
};

} // namespace Orvik::Audio::DSP
