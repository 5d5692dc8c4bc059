// A named-attribute set seen as one serializable object, for stores that keep sets as items of
// their own lists (the element definitions of the skin reader).
#pragma once

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Serialization/NamedAttributesSerializer.h"

namespace Orvik::Serialization {

// Borrows the set. Writes and reads it as CNamedAttributesSerializer and
// CNamedAttributesDeSerializer do: "count", then one {name, value} pair per attribute.
class CSerializableNamedAttributes : public virtual ISerializable {
public:
    explicit CSerializableNamedAttributes(Containers::INamedAttributes* attributes) : m_attributes(attributes) {}

    bool Serialize(IWriteDataStream& stream) const override {
        return CNamedAttributesSerializer(m_attributes).Serialize(stream);
    }
    // Empties the set first.
    bool DeSerialize(const IReadDataStream& stream) override {
        return CNamedAttributesDeSerializer(m_attributes).DeSerialize(stream);
    }

private:
    Containers::INamedAttributes* m_attributes;
};

} // namespace Orvik::Serialization
