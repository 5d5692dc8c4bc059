// Vectors of interface objects: how filters, models and the plug-in hand arrays of descriptions,
// streams and flags across their interfaces. Valid indexes run from 0 to GetCount() - 1; keeping
// an index in range is the caller's part of the contract, the vectors do not test it.
#pragma once

#include "Orvik/Containers/Count.h"

namespace Orvik::Containers {

template <class I> class IConstVector : public virtual IConstCount {
public:
    // The item's interface view; never null for an index in range.
    virtual const I* GetAt(int index) const = 0;
};

template <class I> class IVector : public virtual IConstVector<I> {
public:
    using IConstVector<I>::GetAt;
    virtual I* GetAt(int index) = 0;
};

} // namespace Orvik::Containers
