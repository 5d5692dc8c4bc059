// Named-attribute sets: maps from attribute names to text values, above all the attributes of a
// skin element as the skin readers hand them to the element handlers.
#pragma once

#include "Orvik/Containers/CharStringHashMap.h"
#include "Orvik/Containers/Iterator.h"
#include "Orvik/Core/CharString.h"

namespace Orvik::Containers {

class IConstNamedAttributes {
public:
    // The value of attribute `name`, or null when there is none (or the name is null).
    virtual const char* GetAttribute(const char* name) const = 0;
    // New iterators over the names and over the values, in the same order; the caller deletes them.
    virtual IConstValueIterator<const char*>* CreateNamesIterator() const = 0;
    virtual IConstValueIterator<const char*>* CreateValuesIterator() const = 0;
    virtual ~IConstNamedAttributes() = default;
};

class INamedAttributes : public virtual IConstNamedAttributes {
public:
    virtual void SetAttribute(const char* name, const char* value) = 0;
    virtual void RemoveAttribute(const char* name) = 0;
    virtual void RemoveAllAttributes() = 0;
};

// The general attribute set: unique names compared byte by byte (case-sensitive), each with a
// text value. Iteration follows the hash table, neither sorted nor in insertion order.
class CNamedAttributes : public virtual INamedAttributes {
public:
    CNamedAttributes() = default;
    CNamedAttributes(const CNamedAttributes& other);
    explicit CNamedAttributes(const IConstNamedAttributes& source);
    CNamedAttributes& operator=(const CNamedAttributes& other);
    ~CNamedAttributes() override;

    // The value's text (the empty text for an empty value), or null.
    const char* GetAttribute(const char* name) const override;
    IConstValueIterator<const char*>* CreateNamesIterator() const override;
    IConstValueIterator<const char*>* CreateValuesIterator() const override;

    // A null name is ignored; a null value stores the empty value.
    void SetAttribute(const char* name, const char* value) override;
    void RemoveAttribute(const char* name) override;
    void RemoveAllAttributes() override;

    // The table itself, for a walk without iterators (ForEachAttribute); same order as they give.
    const CCharStringHashMap<Core::CCharString>& GetTable() const { return m_attributes; }

private:
    // Adds every attribute that the source's two iterators list; nothing when either is missing.
    void CopyAttributesOf(const IConstNamedAttributes& source);

    CCharStringHashMap<Core::CCharString> m_attributes;
};

} // namespace Orvik::Containers
