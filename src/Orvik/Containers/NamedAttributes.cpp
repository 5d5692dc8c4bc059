// The general named-attribute set.
#include "Orvik/Containers/NamedAttributes.h"

#include "Orvik/Containers/NamedAttributesWalk.h"
#include "Orvik/Containers/StdIterator.h"

namespace Orvik::Containers {

namespace {

using CAttributesMap = CCharStringHashMap<Core::CCharString>;

} // namespace

// Keeps named text values in a hash table that owns copies of both names and values. Construction
// and assignment from another set go through CopyAttributesOf, which feeds each pair to
// SetAttribute, so copies follow the same rules as single writes. Lookups and iterators read the
// same table directly, so a change to the set affects what they may still use.
CNamedAttributes::CNamedAttributes(const CNamedAttributes& other)
    : CNamedAttributes(static_cast<const IConstNamedAttributes&>(other)) {}

CNamedAttributes::CNamedAttributes(const IConstNamedAttributes& source) { CopyAttributesOf(source); }

CNamedAttributes& CNamedAttributes::operator=(const CNamedAttributes& other) {
    // Self-assignment must be skipped, since clearing first would empty the source as well.
    // Clearing makes the result a replacement, not a merge with the old names.
    if (this != &other) {
        RemoveAllAttributes();
        CopyAttributesOf(other);
    }
    return *this;
}

CNamedAttributes::~CNamedAttributes() { RemoveAllAttributes(); }

void CNamedAttributes::CopyAttributesOf(const IConstNamedAttributes& source) {
    ForEachAttribute(source, [this](const char* name, const char* value) { SetAttribute(name, value); });
}

const char* CNamedAttributes::GetAttribute(const char* name) const {
    if (name == nullptr)
        return nullptr;
    const auto found = m_attributes.find(name);
    // The returned text belongs to the stored entry, so a caller that needs it after the attribute
    // is set again or removed must copy it.
    return found != m_attributes.end() ? found->second.GetText() : nullptr;
}

IConstValueIterator<const char*>* CNamedAttributes::CreateNamesIterator() const {
    return new TStdConstValueIterator<const char*, CAttributesMap, CFirstAdapt>(m_attributes);
}

IConstValueIterator<const char*>* CNamedAttributes::CreateValuesIterator() const {
    return new TStdConstValueIterator<const char*, CAttributesMap, CSecondAdapt>(m_attributes);
}

void CNamedAttributes::SetAttribute(const char* name, const char* value) {
    if (name == nullptr)
        return;
    const auto found = m_attributes.find(name);
    // An existing name keeps its entry and only the value changes: setting "a" to "1" and then to
    // "2" leaves one entry holding "2".
    if (found != m_attributes.end()) {
        found->second.SetText(value, true);
        return;
    }
    // Both texts are copied before the map changes, so either may point into this very set.
    m_attributes.emplace(Core::CCharString(name), Core::CCharString(value));
}

void CNamedAttributes::RemoveAttribute(const char* name) {
    if (name == nullptr)
        return;
    const auto found = m_attributes.find(name);
    // Erasing by iterator means the name is not read again once its entry goes, so it may point at
    // the stored key itself.
    if (found != m_attributes.end())
        m_attributes.erase(found);
}

void CNamedAttributes::RemoveAllAttributes() { m_attributes.clear(); }

} // namespace Orvik::Containers
