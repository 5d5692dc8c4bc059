// Two vectors shown as one: the items of the first, then those of the second. Stereo and mid/side
// adapters join their own parameters to an inner filter's this way, and the cores of a stereo pair
// their outputs. The muxes reference both sources and own neither.
#pragma once

#include "Orvik/Containers/ValueVector.h"
#include "Orvik/Containers/Vector.h"

#include <utility>

namespace Orvik::Containers {

// The one index rule of the muxes: index i is item i of the first source when i is below its
// count, else item (i - first count) of the second. Nothing further is range-checked.
template <class Source> class TMuxSources {
public:
    TMuxSources(Source& first, Source& second) : m_first(&first), m_second(&second) {}

    int GetCount() const { return m_first->GetCount() + m_second->GetCount(); }

    // The source that holds item `index`, with the item's index in it.
    std::pair<Source*, int> Locate(int index) const {
        const int firstCount = m_first->GetCount();
        if (index < firstCount)
            return {m_first, index};
        return {m_second, index - firstCount};
    }

    void Swap() { std::swap(m_first, m_second); }

private:
    Source* m_first;
    Source* m_second;
};

template <class I> class TVectorMux : public virtual IVector<I> {
public:
    TVectorMux(IVector<I>& first, IVector<I>& second) : m_sources(first, second) {}

    int GetCount() const override { return m_sources.GetCount(); }

    const I* GetAt(int index) const override {
        const auto [source, sourceIndex] = m_sources.Locate(index);
        return static_cast<const IVector<I>*>(source)->GetAt(sourceIndex);
    }

    I* GetAt(int index) override {
        const auto [source, sourceIndex] = m_sources.Locate(index);
        return source->GetAt(sourceIndex);
    }

    // Exchanges the two sources, so that the second one's items come first.
    void Swap() { m_sources.Swap(); }

private:
    TMuxSources<IVector<I>> m_sources;
};

template <class I> class TConstVectorMux : public virtual IConstVector<I> {
public:
    TConstVectorMux(const IConstVector<I>& first, const IConstVector<I>& second) : m_sources(first, second) {}

    int GetCount() const override { return m_sources.GetCount(); }

    const I* GetAt(int index) const override {
        const auto [source, sourceIndex] = m_sources.Locate(index);
        return source->GetAt(sourceIndex);
    }

    // Exchanges the two sources, so that the second one's items come first.
    void Swap() { m_sources.Swap(); }

private:
    TMuxSources<const IConstVector<I>> m_sources;
};

template <class T> class TConstValueVectorMux : public virtual IConstValueVector<T> {
public:
    TConstValueVectorMux(const IConstValueVector<T>& first, const IConstValueVector<T>& second)
        : m_sources(first, second) {}

    int GetCount() const override { return m_sources.GetCount(); }

    T GetValue(int index) const override {
        const auto [source, sourceIndex] = m_sources.Locate(index);
        return source->GetValue(sourceIndex);
    }

    // Exchanges the two sources, so that the second one's values come first.
    void Swap() { m_sources.Swap(); }

    // Points the mux at two other sources, for owners whose source vectors are replaced.
    void SetSources(const IConstValueVector<T>& first, const IConstValueVector<T>& second) {
        m_sources = TMuxSources<const IConstValueVector<T>>(first, second);
    }

private:
    TMuxSources<const IConstValueVector<T>> m_sources;
};

} // namespace Orvik::Containers
