// Lists of serializable items in standard containers, stored as prefix + "Count" and one object
// per item named prefix + index ("0", "1", ... with a null prefix).
#pragma once

#include "Orvik/Serialization/DataStream.h"
#include "Orvik/Serialization/ValueText.h"

#include <utility>

namespace Orvik::Serialization {

// The serializable part of a list item, whether the list holds items or pointers to them.
template <class Item> const ISerialize& AsSerialize(const Item& item) { return item; }
template <class Item> const ISerialize& AsSerialize(Item* const& item) { return *item; }

template <class Container> class TStdContainerSerializer : public virtual ISerialize {
public:
    TStdContainerSerializer(const Container& container, const char* prefix)
        : m_container(container), m_prefix(prefix) {}

    // Every write is attempted; the result is true when all were.
    bool Serialize(IWriteDataStream& stream) const override {
        bool result = stream.WriteInt(MakeCountName(m_prefix).GetText(), static_cast<int>(m_container.size()));
        int index = 0;
        for (const auto& item : m_container)
            result = stream.WriteObject(MakeIndexedName(m_prefix, index++).GetText(), AsSerialize(item)) && result;
        return result;
    }

private:
    const Container& m_container;
    const char* m_prefix;
};

// Appends the stored items to the list (which is not cleared first): each is read into a fresh
// default T and moved (or, without a move, copied) to the list's end. Reading stops at the first item that fails, so a
// damaged or absurd count never drives more work than the stored items; the result is then false.
template <class T, class Container> class TStdContainerDeSerializer : public virtual IDeSerialize {
public:
    TStdContainerDeSerializer(Container& container, const char* prefix) : m_container(container), m_prefix(prefix) {}

    bool DeSerialize(const IReadDataStream& stream) override {
        int count = 0;
        const bool result = stream.ReadInt(MakeCountName(m_prefix).GetText(), count);
        for (int index = 0; index < count; ++index) {
            T item;
            if (!stream.ReadObject(MakeIndexedName(m_prefix, index).GetText(), item))
                return false;
            m_container.push_back(std::move(item));
        }
        return result;
    }

private:
    Container& m_container;
    const char* m_prefix;
};

} // namespace Orvik::Serialization
