// Lists held in the framework's dynamic vectors, stored as prefix + "Count" and one value per item
// named prefix + decimal index. Items are serializable objects (or pointers to them), written as
// objects, or floats, written with the stream's float writer.
#pragma once

#include "Orvik/Containers/Vector.h"
#include "Orvik/Serialization/DataStream.h"
#include "Orvik/Serialization/ReadProbe.h"
#include "Orvik/Serialization/StdContainerSerializer.h"
#include "Orvik/Serialization/ValueText.h"

#include <algorithm>
#include <cstdint>

namespace Orvik::Serialization {

namespace VectorItems {

inline bool Write(IWriteDataStream& stream, const char* name, float item) { return stream.WriteFloat(name, item); }

template <class Item> bool Write(IWriteDataStream& stream, const char* name, const Item& item) {
    return stream.WriteObject(name, AsSerialize(item));
}

// The outcome of reading one item: whether the stream held a value of that name, and the result.
struct SItemRead {
    bool present;
    bool result;
};

inline SItemRead Read(const IReadDataStream& stream, const char* name, float& item) {
    const bool read = stream.ReadFloat(name, item);
    return {read, read};
}

template <class Item> SItemRead Read(const IReadDataStream& stream, const char* name, Item& item) {
    CReadProbe probe(item);
    const bool read = stream.ReadObject(name, probe);
    return {probe.WasReached(), read};
}

} // namespace VectorItems

// Vector is a TNCDynamicVector or TDynamicVector (its `data` and `size`). Every write is
// attempted; the result is the AND of the count and all items.
template <class Vector> class TVectorSerializer : public virtual ISerialize {
public:
    TVectorSerializer(const Vector& vector, const char* prefix) : m_vector(vector), m_prefix(prefix) {}

    bool Serialize(IWriteDataStream& stream) const override {
        bool result = stream.WriteInt(MakeCountName(m_prefix).GetText(), m_vector.size);
        for (int index = 0; index < m_vector.size; ++index)
            result =
                VectorItems::Write(stream, MakeIndexedName(m_prefix, index).GetText(), m_vector.data[index]) && result;
        return result;
    }

private:
    const Vector& m_vector;
    const char* m_prefix;
};

// Reads the items prefix + 0 .. prefix + (size - 1) into the items the vector already has; it never
// reads the count and never resizes. Every read is attempted; the result is the AND of all (true
// for an empty vector).
template <class Vector> class TVectorDeSerializer : public virtual IDeSerialize {
public:
    TVectorDeSerializer(Vector& vector, const char* prefix) : m_vector(vector), m_prefix(prefix) {}

    bool DeSerialize(const IReadDataStream& stream) override {
        bool result = true;
        for (int index = 0; index < m_vector.size; ++index)
            result =
                VectorItems::Read(stream, MakeIndexedName(m_prefix, index).GetText(), m_vector.data[index]).result &&
                result;
        return result;
    }

private:
    Vector& m_vector;
    const char* m_prefix;
};

// Reads prefix + "Count", sizes the vector to it and reads the items into it. A missing or
// negative count answers false and leaves the vector as it was. Items that are present but fail
// are all attempted and AND-ed into the result. The vector grows with the items actually found,
// never to the stored count up front: the first missing item ends the read with false and cuts the
// vector to the items before it, so a damaged or absurd count costs no more than the stored data.
template <class Vector> class TDynamicVectorDeSerializer : public virtual IDeSerialize {
public:
    TDynamicVectorDeSerializer(Vector& vector, const char* prefix) : m_vector(vector), m_prefix(prefix) {}

    bool DeSerialize(const IReadDataStream& stream) override {
        int count = 0;
        if (!stream.ReadInt(MakeCountName(m_prefix).GetText(), count) || count < 0)
            return false;
        // Items the vector holds already are read into in place; beyond them it doubles as it goes.
        m_vector.SetSize(std::min(count, std::max(m_vector.size, kFirstGrowth)), false);
        bool result = true;
        for (int index = 0; index < count; ++index) {
            if (index == m_vector.size)
                m_vector.SetSize(static_cast<int>(std::min<std::int64_t>(count, 2 * static_cast<std::int64_t>(index))),
                                 false);
            const VectorItems::SItemRead item =
                VectorItems::Read(stream, MakeIndexedName(m_prefix, index).GetText(), m_vector.data[index]);
            if (!item.present) {
                m_vector.SetSize(index, false);
                return false;
            }
            result = item.result && result;
        }
        return result;
    }

private:
    static constexpr int kFirstGrowth = 16; // items made room for before any is known to exist

    Vector& m_vector;
    const char* m_prefix;
};

// The same list form over a vector of interface objects whose items are serializable objects
// (seen through another interface of theirs): prefix + "Count" and one object per item. An item
// that is not serializable is not written and makes the result false.
template <class I> class TInterfaceVectorSerializer : public virtual ISerialize {
public:
    TInterfaceVectorSerializer(const Containers::IConstVector<I>& vector, const char* prefix)
        : m_vector(vector), m_prefix(prefix) {}

    bool Serialize(IWriteDataStream& stream) const override {
        const int count = m_vector.GetCount();
        bool result = stream.WriteInt(MakeCountName(m_prefix).GetText(), count);
        for (int index = 0; index < count; ++index) {
            const auto* item = dynamic_cast<const ISerialize*>(m_vector.GetAt(index));
            result = item != nullptr && stream.WriteObject(MakeIndexedName(m_prefix, index).GetText(), *item) && result;
        }
        return result;
    }

private:
    const Containers::IConstVector<I>& m_vector;
    const char* m_prefix;
};

// Reads prefix + 0 .. prefix + (count - 1) into the items the vector already has, as
// TVectorDeSerializer does: the stored count is not read, the vector is never resized, a missing
// item keeps its value. The result is the AND of all reads.
template <class I> class TInterfaceVectorDeSerializer : public virtual IDeSerialize {
public:
    TInterfaceVectorDeSerializer(Containers::IVector<I>& vector, const char* prefix)
        : m_vector(vector), m_prefix(prefix) {}

    bool DeSerialize(const IReadDataStream& stream) override {
        bool result = true;
        const int count = m_vector.GetCount();
        for (int index = 0; index < count; ++index) {
            auto* item = dynamic_cast<IDeSerialize*>(m_vector.GetAt(index));
            result = item != nullptr && stream.ReadObject(MakeIndexedName(m_prefix, index).GetText(), *item) && result;
        }
        return result;
    }

private:
    Containers::IVector<I>& m_vector;
    const char* m_prefix;
};

} // namespace Orvik::Serialization
