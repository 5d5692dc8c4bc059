// Storage of a named-attribute set in a data stream: "count", then one object per attribute named
// "0", "1", ... holding the attribute's "name" and "value".
#pragma once

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Serialization/DataStream.h"

namespace Orvik::Serialization {

// Borrows the set it writes.
class CNamedAttributesSerializer : public virtual ISerialize {
public:
    explicit CNamedAttributesSerializer(const Containers::IConstNamedAttributes* attributes)
        : m_attributes(attributes) {}

    // Writes nothing when the set cannot give its two iterators; always true.
    bool Serialize(IWriteDataStream& stream) const override;

private:
    const Containers::IConstNamedAttributes* m_attributes;
};

// Borrows the set it fills.
class CNamedAttributesDeSerializer : public virtual IDeSerialize {
public:
    explicit CNamedAttributesDeSerializer(Containers::INamedAttributes* attributes) : m_attributes(attributes) {}

    // Empties the set, then sets every stored attribute. Without "count" the set stays empty and
    // the result is true. An item that is present but incomplete still sets what it holds (an
    // empty name or value for what is missing) and makes the result false; the first missing
    // item sets the empty attribute, makes the result false and ends the reading, so a stored
    // count larger than the items present costs nothing.
    bool DeSerialize(const IReadDataStream& stream) override;

private:
    Containers::INamedAttributes* m_attributes;
};

} // namespace Orvik::Serialization
