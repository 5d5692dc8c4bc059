// A fixed-size owning collection of objects created one by one, seen as a vector of their
// interface: the fixed description arrays of filters (parameters, curves, dirty flags).
#pragma once

#include "Orvik/Containers/Vector.h"

#include <cstddef>

namespace Orvik::CoreUtilities {

// E derives from I and is deleted through its virtual destructor.
template <class E, class I, class Base = Containers::IVector<I>> class TCollection : public virtual Base {
public:
    TCollection() = default;

    // `count` new elements: copies of items[0 .. count - 1], or default elements (empty names,
    // zero values) when `items` is null.
    TCollection(int count, const E* items) {
        if (count <= 0)
            return;
        m_items = new E*[static_cast<std::size_t>(count)]();
        m_count = count;
        try {
            for (int i = 0; i < count; ++i)
                m_items[i] = items != nullptr ? new E(items[i]) : new E();
        } catch (...) {
            Release(); // the destructor does not run for a constructor that throws
            throw;
        }
    }

    // The elements are owned one by one: copying would delete them twice.
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    ~TCollection() override { Release(); }

    int GetCount() const override { return m_count; }
    const I* GetAt(int index) const override { return m_items[index]; }
    I* GetAt(int index) override { return m_items[index]; }

    // Deletes element `index` and puts in its place a new element made from `item`.
    void ReplaceAt(int index, const I& item) {
        E* replacement = new E(item);
        delete m_items[index];
        m_items[index] = replacement;
    }

private:
    void Release() {
        for (int i = 0; i < m_count; ++i)
            delete m_items[i];
        delete[] m_items;
        m_items = nullptr;
        m_count = 0;
    }

    E** m_items = nullptr; // array new; each element new and owned
    int m_count = 0;
};

} // namespace Orvik::CoreUtilities
