// One stored value with its kind tag, as the data buffer and the incremental data buffer hold it:
// the bytes of every kind but an object (CTaggedBytes), and beside them the nested store of an
// object value, whose class differs between the two buffers (TTaggedValue).
#pragma once

#include "Orvik/Serialization/Serializable.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Orvik::Serialization {

// Scalars are held as their native little-endian bytes. Reads never convert between kinds: a
// float does not read as a double.
class CTaggedBytes {
public:
    // The kind tags, as stored.
    enum EKind {
        kEmpty = -1,
        kObject = 0,
        kBool = 1,
        kInt = 2,
        kFloat = 3,
        kDouble = 4,
        kString = 5, // the text with its NUL
        kData = 6,
    };

    // What the size holds for an object value: it must be non-zero for the object to read back.
    static constexpr std::int64_t kObjectSizeMarker = 1;

    // The byte count of a scalar kind, 0 for the other kinds.
    static std::size_t ScalarSize(int kind);

    int GetKind() const { return m_type; }
    std::int64_t GetSize() const { return m_size; }
    const unsigned char* GetBytes() const { return m_bytes.get(); }

    // Frees the bytes; the kind stays.
    void Clear();
    // Frees the bytes and tags the value as an object, with the non-zero size marker.
    void SetObjectKind();
    // True for an object value with its size marker (the nested store is the holder's to check).
    bool HoldsObject() const { return m_type == kObject && m_size != 0; }
    // Takes over loaded bytes (or none) under a kind, as they are.
    void Adopt(int kind, std::unique_ptr<unsigned char[]> bytes, std::int64_t size);
    void SetKind(int kind) { m_type = kind; }

    // Each write replaces the bytes and the tag, and returns true.
    // A negative count, or a null pointer with a positive count, is refused with false.
    bool WriteData(const void* data, int size);
    // A null text holds no bytes.
    bool WriteString(const char* text);
    bool WriteDouble(double value);
    bool WriteFloat(float value);
    bool WriteInt(int value);
    bool WriteBool(bool value);

    // Kind 6: a new array-new copy (unsigned char) and its count, or null and 0 when empty.
    bool ReadData(void*& data, int& size) const;
    // Kind 5: a new array-new copy, or null for a null text written.
    bool ReadString(char*& text) const;
    // The scalar reads need the kind's tag, its byte count and the bytes.
    bool ReadDouble(double& value) const;
    bool ReadFloat(float& value) const;
    bool ReadInt(int& value) const;
    bool ReadBool(bool& value) const;

    // Raw data is equal when both hold no bytes, else by count and bytes.
    bool IsEqualData(const void* data, int size) const;
    // Two null texts are equal; no bytes never equal a text.
    bool IsEqualString(const char* text) const;
    // Numbers compare numerically; a NaN also equals the very same NaN (same bits), so a value
    // that stays NaN counts as unchanged.
    bool IsEqualDouble(const double& value) const;
    bool IsEqualFloat(const float& value) const;
    bool IsEqualInt(const int& value) const;
    bool IsEqualBool(const bool& value) const;

private:
    void StoreBytes(EKind kind, const void* bytes, std::size_t size);
    // The held bytes when the value is `kind` with exactly `size` bytes, else null.
    const unsigned char* ScalarBytes(EKind kind, std::size_t size) const;
    template <class T> bool ReadScalar(EKind kind, T& value) const;
    template <class T> bool IsEqualNumber(EKind kind, const T& value) const;

    // Bytes held, or for an object a non-zero marker.
    std::int64_t m_size = 0;
    int m_type = kEmpty;
    std::unique_ptr<unsigned char[]> m_bytes;
};

// The bytes, or a nested store of class `Store` for an object value. Every write of bytes frees a
// held store, so a value is either bytes or an object, never both.
template <class Store> class TTaggedValue : private CTaggedBytes {
public:
    using CTaggedBytes::GetBytes;
    using CTaggedBytes::GetKind;
    using CTaggedBytes::GetSize;
    using CTaggedBytes::IsEqualBool;
    using CTaggedBytes::IsEqualData;
    using CTaggedBytes::IsEqualDouble;
    using CTaggedBytes::IsEqualFloat;
    using CTaggedBytes::IsEqualInt;
    using CTaggedBytes::IsEqualString;
    using CTaggedBytes::ReadBool;
    using CTaggedBytes::ReadData;
    using CTaggedBytes::ReadDouble;
    using CTaggedBytes::ReadFloat;
    using CTaggedBytes::ReadInt;
    using CTaggedBytes::ReadString;
    using CTaggedBytes::SetKind;

    // Frees the bytes and the store; the kind stays.
    void Release() {
        Clear();
        m_object.reset();
    }

    // Holds `store` as an object value (kind 0, size marker) and returns it.
    Store& SetObject(std::unique_ptr<Store> store) {
        SetObjectKind();
        m_object = std::move(store);
        return *m_object;
    }

    // The nested store of an object value (kind 0, non-zero size, a store held), else null.
    Store* GetObject() const { return HoldsObject() ? m_object.get() : nullptr; }

    // What the object's DeSerialize returns for the nested store; false without one.
    bool ReadObject(IDeSerialize& object) const {
        const Store* store = GetObject();
        return store != nullptr && object.DeSerialize(*store);
    }

    void Adopt(int kind, std::unique_ptr<unsigned char[]> bytes, std::int64_t size) {
        m_object.reset();
        CTaggedBytes::Adopt(kind, std::move(bytes), size);
    }

    // A refused raw-data write keeps the old value, store included.
    bool WriteData(const void* data, int size) {
        if (!CTaggedBytes::WriteData(data, size))
            return false;
        m_object.reset();
        return true;
    }
    bool WriteString(const char* text) {
        m_object.reset();
        return CTaggedBytes::WriteString(text);
    }
    bool WriteDouble(double value) {
        m_object.reset();
        return CTaggedBytes::WriteDouble(value);
    }
    bool WriteFloat(float value) {
        m_object.reset();
        return CTaggedBytes::WriteFloat(value);
    }
    bool WriteInt(int value) {
        m_object.reset();
        return CTaggedBytes::WriteInt(value);
    }
    bool WriteBool(bool value) {
        m_object.reset();
        return CTaggedBytes::WriteBool(value);
    }

private:
    std::unique_ptr<Store> m_object;
};

} // namespace Orvik::Serialization
