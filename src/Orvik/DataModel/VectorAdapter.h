// A vector seen through a base interface of its items, without copying them: how the settings
// dialog shows the host's writable input parameters as the read-only params its pages take.
#pragma once

#include "Orvik/Containers/Vector.h"

#include <type_traits>

namespace Orvik::DataModel {

// Each item is the source's own item seen as `To`. The source is borrowed and must outlive the
// adapter; a null source is an empty vector. Counts and indexes are the source's own.
template <class From, class To> class TVectorAdapter : public virtual Containers::IConstVector<To> {
    static_assert(std::is_base_of_v<To, From>, "the adapter only narrows an item to one of its interfaces");

public:
    explicit TVectorAdapter(const Containers::IConstVector<From>* source) : m_source(source) {}

    int GetCount() const override { return m_source != nullptr ? m_source->GetCount() : 0; }
    const To* GetAt(int index) const override { return m_source->GetAt(index); }

private:
    const Containers::IConstVector<From>* m_source; // borrowed; may be null
};

} // namespace Orvik::DataModel
