// Storage of the skin reader's maps of owned objects by name (recorded templates, element
// definitions): "itemsCount", then one pair {"name", "value"} per entry, named "item" + index.
#pragma once

#include "Orvik/Containers/CharStringHashMap.h"
#include "Orvik/Serialization/SerializableNamedValue.h"
#include "Orvik/Serialization/ValueText.h"

#include <memory>
#include <utility>

namespace Orvik::SkinEngine {

template <class Item> using TNamedItems = Containers::CCharStringHashMap<std::unique_ptr<Item>>;

// Lends an object that has Serialize and DeSerialize of its own to a stream as an ISerializable.
template <class T> class TSerializableReference : public virtual Serialization::ISerializable {
public:
    explicit TSerializableReference(T* object) : m_object(object) {}
    bool Serialize(Serialization::IWriteDataStream& stream) const override { return m_object->Serialize(stream); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return m_object->DeSerialize(stream); }

private:
    T* m_object;
};

constexpr const char* kNamedItemsCountName = "itemsCount";
constexpr const char* kNamedItemPrefix = "item";

// `Wrapper` is the ISerializable, made from an Item*, through which one item is written or read.
// Writing stops at the first item that fails, with the result false; otherwise the result is that
// of the count's write. Entries are written in the map's order.
template <class Wrapper, class Item>
bool SerializeNamedItems(Serialization::IWriteDataStream& stream, const TNamedItems<Item>& items) {
    const bool countWritten = stream.WriteInt(kNamedItemsCountName, static_cast<int>(items.size()));
    int index = 0;
    for (const auto& [name, item] : items) {
        Wrapper value(item.get());
        const Serialization::TSerializableNamedPointer<Wrapper> pair(name.GetText(), &value);
        if (!stream.WriteObject(Serialization::MakeIndexedName(kNamedItemPrefix, index++).GetText(), pair))
            return false;
    }
    return countWritten;
}

// Adds the stored entries to the map, which is not emptied first; each is read into a fresh Item.
// A name already present keeps its entry and the item read is deleted. Reading stops at the first
// item that fails (missing, damaged, without a name), so an absurd count costs nothing; the result
// is then false, as it is without a count or with a negative one.
template <class Wrapper, class Item>
bool DeSerializeNamedItems(const Serialization::IReadDataStream& stream, TNamedItems<Item>& items) {
    int count = 0;
    if (!stream.ReadInt(kNamedItemsCountName, count) || count < 0)
        return false;
    for (int index = 0; index < count; ++index) {
        auto item = std::make_unique<Item>();
        Wrapper value(item.get());
        Serialization::TSerializableNamedPointer<Wrapper> pair("", &value);
        if (!stream.ReadObject(Serialization::MakeIndexedName(kNamedItemPrefix, index).GetText(), pair))
            return false;
        items.try_emplace(std::move(pair.name), std::move(item));
    }
    return true;
}

} // namespace Orvik::SkinEngine
