// A walk over the {name, value} pairs of a named-attribute set, in the set's own order, for code
// that reads every attribute of an element (copies, merges, substitutions).
#pragma once

#include "Orvik/Containers/NamedAttributes.h"

#include <memory>
#include <typeinfo>

namespace Orvik::Containers {

// Calls `visit(name, value)` for every attribute. A set that cannot give both iterators is
// walked as empty. The set must not change during the walk.
template <class Visit> void ForEachAttribute(const IConstNamedAttributes& attributes, Visit visit) {
    // The general set's table is walked in place: the parser walks every element's attributes
    // several times, and two iterators a walk were a good part of what a read allocated.
    if (typeid(attributes) == typeid(CNamedAttributes)) {
        for (const auto& [name, value] : dynamic_cast<const CNamedAttributes&>(attributes).GetTable())
            visit(name.GetText(), value.GetText());
        return;
    }
    const std::unique_ptr<IConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
    const std::unique_ptr<IConstValueIterator<const char*>> values(attributes.CreateValuesIterator());
    if (names == nullptr || values == nullptr)
        return;
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        visit(names->GetCurrent(), values->GetCurrent());
}

} // namespace Orvik::Containers
