// An owning collection of objects held by value in one dynamic vector and seen as a vector of
// their interface: a filter's descriptions, inputs and outputs, dirty flags and work streams.
#pragma once

#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/DynamicVector.h"

namespace Orvik::CoreUtilities {

// E derives from I. V is the vector that holds the elements: a TDynamicVector, or for elements
// that cannot be assigned a TNCDynamicVector (which drops them when it reallocates).
template <class E, class I, class Base = Containers::IVector<I>,
          class V = Core::TDynamicVector<E, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>>
class TDynamicCollection : public virtual Base {
public:
    using Items = V;

    // `count` default-constructed elements.
    explicit TDynamicCollection(int count = 0) : m_items(count) {}

    // Copies every element with its assignment operator.
    TDynamicCollection(const TDynamicCollection& other) : m_items(other.m_items) {}

    TDynamicCollection& operator=(const TDynamicCollection& other) {
        m_items = other.m_items;
        return *this;
    }

    int GetCount() const override { return m_items.size; }
    const I* GetAt(int index) const override { return &m_items.data[index]; }
    I* GetAt(int index) override { return &m_items.data[index]; }

    // Takes the source's count and copies each of its items with the element's own CopyFrom.
    void CopyFrom(const Containers::IConstVector<I>& source) {
        const int count = source.GetCount();
        m_items.SetSize(count, false);
        for (int i = 0; i < count; ++i)
            m_items.data[i].CopyFrom(*source.GetAt(i));
    }

    // The owner resizes and fills the elements here directly. Interface pointers handed out
    // stay valid only while the vector keeps its storage.
    Items& GetItems() { return m_items; }
    const Items& GetItems() const { return m_items; }

private:
    Items m_items;
};

} // namespace Orvik::CoreUtilities
