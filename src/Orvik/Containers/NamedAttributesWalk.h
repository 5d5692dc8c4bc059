// A walk over the {name, value} pairs of a named-attribute set, in the set's own order, for code
// that reads every attribute of an element (copies, merges, substitutions).
#pragma once

#include "Orvik/Containers/NamedAttributes.h"

#include <memory>

namespace Orvik::Containers {

// Calls `visit(name, value)` for every attribute. A set that cannot give both iterators is
// walked as empty. The set must not change during the walk.
template <class Visit> void ForEachAttribute(const IConstNamedAttributes& attributes, Visit visit) {
    const std::unique_ptr<IConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
    const std::unique_ptr<IConstValueIterator<const char*>> values(attributes.CreateValuesIterator());
    if (names == nullptr || values == nullptr)
        return;
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        visit(names->GetCurrent(), values->GetCurrent());
}

} // namespace Orvik::Containers
