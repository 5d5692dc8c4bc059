// A vector whose entries are entries of other vectors: an aggregate filter lists the parameters
// of its sub-filters, or its own overriding descriptions, as one vector through it.
#pragma once

#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/DynamicVector.h"

namespace Orvik::Containers {

template <class I> class TVectorMapper : public virtual IVector<I> {
public:
    // Entry i of the mapper is item `index` of `source`. The sources are not owned.
    struct CDataMapItem {
        IVector<I>* source = nullptr;
        int index = 0;
    };
    using Entries = Core::TDynamicVector<CDataMapItem>;

    TVectorMapper() = default;

    int GetCount() const override { return m_entries.size; }

    // Null for an entry whose source was never set.
    const I* GetAt(int index) const override {
        const CDataMapItem& entry = m_entries.data[index];
        return entry.source != nullptr ? static_cast<const IVector<I>*>(entry.source)->GetAt(entry.index) : nullptr;
    }

    I* GetAt(int index) override {
        const CDataMapItem& entry = m_entries.data[index];
        return entry.source != nullptr ? entry.source->GetAt(entry.index) : nullptr;
    }

    // The owner appends and fills entries here; new entries are {null, 0}. A copy of the mapper
    // copies the entries and so refers to the same sources.
    Entries& GetEntries() { return m_entries; }
    const Entries& GetEntries() const { return m_entries; }

private:
    Entries m_entries;
};

} // namespace Orvik::Containers
