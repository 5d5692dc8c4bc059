// The stored form of a lookup table: "min", "max", "valuesCount" and the samples as a block of
// 32-bit little-endian floats ("values", guards not stored). Short-lived objects on a table.
#pragma once

#include "Orvik/Core/DynamicVector.h"
#include "Orvik/Serialization/DataStream.h"

#include <bit>
#include <cstdint>
#include <memory>

namespace Orvik::Serialization {

// Sample bytes in stored order, whatever the host's byte order.
struct CLittleEndianFloats {
    static void Encode(const float* values, int count, unsigned char* bytes) {
        for (int i = 0; i < count; ++i) {
            const auto word = std::bit_cast<std::uint32_t>(values[i]);
            for (int b = 0; b < 4; ++b)
                bytes[4 * i + b] = static_cast<unsigned char>(word >> (8 * b));
        }
    }

    static void Decode(const unsigned char* bytes, int count, float* values) {
        for (int i = 0; i < count; ++i) {
            std::uint32_t word = 0;
            for (int b = 0; b < 4; ++b)
                word |= static_cast<std::uint32_t>(bytes[4 * i + b]) << (8 * b);
            values[i] = std::bit_cast<float>(word);
        }
    }
};

template <class Table> class TLookupTableSerializer : public virtual ISerialize {
public:
    explicit TLookupTableSerializer(const Table& table) : m_table(table) {}

    // Every key is written; the answer is the AND of the four writes. A table too long for one
    // block (over 2^31 bytes) fails its "values" write.
    bool Serialize(IWriteDataStream& stream) const override {
        const int count = m_table.GetCount();
        bool ok = stream.WriteFloat("min", m_table.GetMin());
        ok = stream.WriteFloat("max", m_table.GetMax()) && ok;
        ok = stream.WriteInt("valuesCount", count) && ok;
        bool written = false;
        if (static_cast<std::int64_t>(count) * 4 <= INT32_MAX) {
            Orvik::Core::TNCDynamicVector<unsigned char> bytes(count * 4);
            CLittleEndianFloats::Encode(m_table.GetSamples(), count, bytes.data);
            written = stream.WriteData("values", bytes.data, bytes.size);
        }
        return written && ok;
    }

private:
    const Table& m_table;
};

template <class Table> class TLookupTableDeSerializer : public virtual IDeSerialize {
public:
    explicit TLookupTableDeSerializer(Table& table) : m_table(table) {}

    // Each bound is applied as soon as it is read. The samples are replaced only by a block of
    // exactly 4 * "valuesCount" bytes; a block of another size is ignored without failing the
    // read, as stored tables have always been read.
    bool DeSerialize(const IReadDataStream& stream) override {
        float value = 0.0f;
        const bool minRead = stream.ReadFloat("min", value);
        if (minRead)
            m_table.SetMin(value);
        const bool maxRead = stream.ReadFloat("max", value);
        if (maxRead)
            m_table.SetMax(value);
        int count = 0;
        const bool countRead = stream.ReadInt("valuesCount", count);
        bool valuesRead = false;
        if (countRead) {
            void* data = nullptr;
            int size = 0;
            valuesRead = stream.ReadData("values", data, size);
            const std::unique_ptr<unsigned char[]> block(static_cast<unsigned char*>(data));
            if (valuesRead && count >= 0 && static_cast<std::int64_t>(count) * 4 == size) {
                Orvik::Core::TNCDynamicVector<float> values(count);
                CLittleEndianFloats::Decode(block.get(), count, values.data);
                m_table.SetValues(values.data, count);
            }
        }
        return minRead && maxRead && countRead && valuesRead;
    }

private:
    Table& m_table;
};

} // namespace Orvik::Serialization
