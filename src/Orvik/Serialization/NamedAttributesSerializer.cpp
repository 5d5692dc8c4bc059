// Storage of a named-attribute set in a data stream.
#include "Orvik/Serialization/NamedAttributesSerializer.h"

#include "Orvik/Serialization/ReadProbe.h"
#include "Orvik/Serialization/SerializableNamedValue.h"
#include "Orvik/Serialization/ValueText.h"

#include <memory>

namespace Orvik::Serialization {

// Stores an attribute set as a count followed by numbered name and value pairs, and refills a set
// from that form. Both directions pass each pair through a TSerializableNamedValue, so the two
// sides agree on its keys.
bool CNamedAttributesSerializer::Serialize(IWriteDataStream& stream) const {
    if (m_attributes == nullptr)
        return true;
    const std::unique_ptr<Containers::IConstValueIterator<const char*>> names(m_attributes->CreateNamesIterator());
    const std::unique_ptr<Containers::IConstValueIterator<const char*>> values(m_attributes->CreateValuesIterator());
    if (names == nullptr || values == nullptr)
        return true;
    int count = 0;
    // The count is stored ahead of the items, so the names are walked once just to count them;
    // First then rewinds for the second pass.
    for (names->First(); !names->IsDone(); names->Next())
        ++count;
    stream.WriteInt("count", count);
    int index = 0;
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next()) {
        const TSerializableNamedValue<char*> pair(names->GetCurrent(), values->GetCurrent());
        stream.WriteObject(MakeIndexedName(nullptr, index++).GetText(), pair);
    }
    return true;
}

bool CNamedAttributesDeSerializer::DeSerialize(const IReadDataStream& stream) {
    if (m_attributes == nullptr)
        return false;
    m_attributes->RemoveAllAttributes();
    int count = 0;
    if (!stream.ReadInt("count", count))
        return true;
    bool result = true;
    for (int index = 0; index < count; ++index) {
        // A new pair for each item keeps a missing name or value empty instead of repeating the
        // previous item's text.
        TSerializableNamedValue<char*> pair;
        CReadProbe probe(pair);
        const bool read = stream.ReadObject(MakeIndexedName(nullptr, index).GetText(), probe);
        m_attributes->SetAttribute(pair.name.GetText(), pair.value.GetText());
        result = result && read;
        // With a count of 5 and items 0 to 2 stored, index 3 is not reached and index 4 is never
        // tried.
        if (!probe.WasReached())
            break;
    }
    return result;
}

} // namespace Orvik::Serialization
