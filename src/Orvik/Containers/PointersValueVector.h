// A value vector of references to function objects: how filters publish their output curves and
// surfaces. It holds pointers that it never owns and never deletes.
#pragma once

#include "Orvik/Containers/ValueVector.h"
#include "Orvik/Core/DynamicVector.h"

namespace Orvik::Containers {

template <class T> class TPointersValueVector : public virtual IValueVector<const T&> {
public:
    // `count` entries, all null: the owner sets each one before it is read.
    explicit TPointersValueVector(int count = 0) : m_pointers(count) {
        for (int i = 0; i < m_pointers.size; ++i)
            m_pointers.data[i] = nullptr;
    }

    int GetCount() const override { return m_pointers.size; }

    // The object entry `index` points to; the entry must have been set.
    const T& GetValue(int index) const override { return *m_pointers.data[index]; }

    // Stores a new copy of `value` made by its Clone, so later changes to `value` are not seen.
    // Neither the earlier entry nor the copy is ever deleted by the vector: an owner that replaces
    // entries releases the copies itself (GetPointer gives them back).
    void SetValue(int index, const T& value) override { m_pointers.data[index] = value.Clone(); }

    // Stores `object` itself, not a copy: readers see the live object as its owner changes it.
    // This is how a filter publishes curves that it keeps updating; the vector does not own it.
    void SetPointer(int index, T* object) { m_pointers.data[index] = object; }

    // Resizes to `count` entries: the first ones keep their pointers, new ones are null until set.
    void SetCount(int count) {
        const int kept = m_pointers.size;
        m_pointers.SetSize(count, false);
        for (int i = kept; i < m_pointers.size; ++i)
            m_pointers.data[i] = nullptr;
    }

    // What entry `index` holds, null when it was never set.
    T* GetPointer(int index) const { return m_pointers.data[index]; }

private:
    Core::TDynamicVector<T*> m_pointers;
};

} // namespace Orvik::Containers
