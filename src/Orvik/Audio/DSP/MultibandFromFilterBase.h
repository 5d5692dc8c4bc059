// A multiband filter made from a filter that works on the whole signal: the splitter of
// MultibandSplitter.h over B copies of the band filter T, which this template holds by value.
#pragma once

#include "Orvik/Audio/DSP/MultibandSplitter.h"

#include <algorithm>
#include <vector>

namespace Orvik::Audio::DSP {

// The band filters, held ahead of the splitter so that they exist when the splitter is built.
template <class T> class TMultibandBandFilters {
protected:
    explicit TMultibandBandFilters(int count) : m_heldBands(static_cast<std::size_t>(std::max(count, 1))) {
        PointAtFilters();
    }
    // Each band filter copied with its own copy constructor.
    TMultibandBandFilters(const TMultibandBandFilters& other) : m_heldBands(other.m_heldBands) { PointAtFilters(); }
    TMultibandBandFilters& operator=(const TMultibandBandFilters&) = delete;
    ~TMultibandBandFilters() = default;

    IFilter* const* GetBandPointers() const { return m_pointers.data(); }

    std::vector<T> m_heldBands; // never resized after construction

private:
    void PointAtFilters() {
        m_pointers.clear();
        for (T& filter : m_heldBands)
            m_pointers.push_back(&filter);
    }

    std::vector<IFilter*> m_pointers;
};

// Abstract: the derived core provides Clone (through its copy constructor) and its product.
template <class T>
class TMultibandFromFilterBase : private TMultibandBandFilters<T>, public CMultibandSplitter, public virtual IFilter {
public:
    T& GetBand(int band) { return this->m_heldBands[static_cast<std::size_t>(band)]; }
    const T& GetBand(int band) const { return this->m_heldBands[static_cast<std::size_t>(band)]; }

protected:
    explicit TMultibandFromFilterBase(const SMultibandLayout& layout)
        : TMultibandBandFilters<T>(layout.maxBands), CMultibandSplitter(this->GetBandPointers(), layout) {}
    TMultibandFromFilterBase(const TMultibandFromFilterBase& other)
        : IFilter(), TMultibandBandFilters<T>(other), CMultibandSplitter(this->GetBandPointers(), other) {}
    TMultibandFromFilterBase& operator=(const TMultibandFromFilterBase&) = delete;
    ~TMultibandFromFilterBase() override = default;
};

} // namespace Orvik::Audio::DSP
