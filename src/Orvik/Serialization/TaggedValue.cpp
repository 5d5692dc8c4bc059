// The tagged bytes of one stored value.
#include "Orvik/Serialization/TaggedValue.h"

#include <cstring>

namespace Orvik::Serialization {

namespace {

// The source must hold at least `size` readable bytes. The caller owns the returned array and must
// free it with delete[], as the unique_ptr to an array in m_bytes does.
unsigned char* CopyBytes(const unsigned char* bytes, std::size_t size) {
    auto* copy = new unsigned char[size];
    std::memcpy(copy, bytes, size);
    return copy;
}

} // namespace

std::size_t CTaggedBytes::ScalarSize(int kind) {
    switch (kind) {
    case kBool:
        return 1;
    case kInt:
        return sizeof(int);
    case kFloat:
        return sizeof(float);
    case kDouble:
        return sizeof(double);
    default:
        return 0;
    }
}

// With the kind kept and the size at 0, a cleared int still reports kInt, but ScalarBytes refuses
// to read it.
void CTaggedBytes::Clear() {
    m_bytes.reset();
    m_size = 0;
}

void CTaggedBytes::SetObjectKind() {
    Clear();
    m_type = kObject;
    // Set after Clear, which zeroes the size; in the other order HoldsObject would answer false.
    m_size = kObjectSizeMarker;
}

void CTaggedBytes::Adopt(int kind, std::unique_ptr<unsigned char[]> bytes, std::int64_t size) {
    m_type = kind;
    m_bytes = std::move(bytes);
    // A size that comes without bytes is dropped to 0, so adopting kObject with no bytes does not
    // yet make HoldsObject true; that takes SetObjectKind.
    m_size = m_bytes != nullptr ? size : 0;
}

void CTaggedBytes::StoreBytes(EKind kind, const void* bytes, std::size_t size) {
    // The old bytes are freed before the copy is made, so `bytes` must not point into them.
    Clear();
    m_type = kind;
    // Size 0 leaves m_bytes null. A null text and an empty data block are both held this way, told
    // apart by the tag alone, and the comparisons test for that null.
    if (size > 0) {
        m_bytes.reset(CopyBytes(static_cast<const unsigned char*>(bytes), size));
        m_size = static_cast<std::int64_t>(size);
    }
}

const unsigned char* CTaggedBytes::ScalarBytes(EKind kind, std::size_t size) const {
    // Adopt stores a loaded kind and size unchecked, so the size is compared here: a kInt adopted
    // with 2 bytes is refused instead of being copied past its end.
    if (m_type != kind || m_size != static_cast<std::int64_t>(size) || m_bytes == nullptr)
        return nullptr;
    return m_bytes.get();
}

template <class T> bool CTaggedBytes::ReadScalar(EKind kind, T& value) const {
    const unsigned char* bytes = ScalarBytes(kind, sizeof(T));
    if (bytes == nullptr)
        return false;
    std::memcpy(&value, bytes, sizeof(T));
    return true;
}

template <class T> bool CTaggedBytes::IsEqualNumber(EKind kind, const T& value) const {
    T held{};
    // The numeric test comes first, so a held 0.0 equals -0.0 although their bits differ; the byte
    // test then only matters for a NaN, which never equals itself numerically.
    return ReadScalar(kind, held) && (held == value || std::memcmp(&held, &value, sizeof(T)) == 0);
}

// ---- Writes ------------------------------------------------------------------------------------

bool CTaggedBytes::WriteData(const void* data, int size) {
    // Refused before StoreBytes touches anything, so the old value survives;
    // TTaggedValue::WriteData relies on this to keep its store.
    if (size < 0 || (data == nullptr && size > 0))
        return false;
    StoreBytes(kData, data, static_cast<std::size_t>(size));
    return true;
}

bool CTaggedBytes::WriteString(const char* text) {
    // The NUL is counted: "abc" stores 4 bytes and "" stores 1, which keeps an empty text distinct
    // from a null one with 0.
    StoreBytes(kString, text, text != nullptr ? std::strlen(text) + 1 : 0);
    return true;
}

bool CTaggedBytes::WriteDouble(double value) {
    StoreBytes(kDouble, &value, sizeof(value));
    return true;
}

bool CTaggedBytes::WriteFloat(float value) {
    StoreBytes(kFloat, &value, sizeof(value));
    return true;
}

bool CTaggedBytes::WriteInt(int value) {
    StoreBytes(kInt, &value, sizeof(value));
    return true;
}

bool CTaggedBytes::WriteBool(bool value) {
    const unsigned char byte = value ? 1 : 0;
    StoreBytes(kBool, &byte, 1);
    return true;
}

// ---- Reads -------------------------------------------------------------------------------------

bool CTaggedBytes::ReadData(void*& data, int& size) const {
    if (m_type != kData)
        return false;
    data = m_bytes != nullptr ? CopyBytes(m_bytes.get(), static_cast<std::size_t>(m_size)) : nullptr;
    size = m_bytes != nullptr ? static_cast<int>(m_size) : 0;
    return true;
}

bool CTaggedBytes::ReadString(char*& text) const {
    if (m_type != kString)
        return false;
    text = m_bytes != nullptr ? reinterpret_cast<char*>(CopyBytes(m_bytes.get(), static_cast<std::size_t>(m_size)))
                              : nullptr;
    return true;
}

bool CTaggedBytes::ReadDouble(double& value) const { return ReadScalar(kDouble, value); }
bool CTaggedBytes::ReadFloat(float& value) const { return ReadScalar(kFloat, value); }
bool CTaggedBytes::ReadInt(int& value) const { return ReadScalar(kInt, value); }

bool CTaggedBytes::ReadBool(bool& value) const {
    const unsigned char* bytes = ScalarBytes(kBool, 1);
    if (bytes == nullptr)
        return false;
    // Any non-zero byte reads as true. An adopted byte may be 2, say, which must not be copied
    // straight into a bool.
    value = bytes[0] != 0;
    return true;
}

// ---- Comparisons -------------------------------------------------------------------------------

bool CTaggedBytes::IsEqualData(const void* data, int size) const {
    if (m_type != kData || size < 0)
        return false;
    // Zero bytes are zero bytes whatever pointer came with them (an empty vector's data() may be
    // null or not), so an empty block written again is no change.
    if (size == 0)
        return m_bytes == nullptr;
    // The counts are matched before memcmp, so neither block is read past its end.
    return data != nullptr && m_bytes != nullptr && static_cast<std::int64_t>(size) == m_size &&
           std::memcmp(data, m_bytes.get(), static_cast<std::size_t>(m_size)) == 0;
}

bool CTaggedBytes::IsEqualString(const char* text) const {
    if (m_type != kString)
        return false;
    if (text == nullptr && m_bytes == nullptr)
        return true;
    return text != nullptr && m_bytes != nullptr &&
           std::strcmp(text, reinterpret_cast<const char*>(m_bytes.get())) == 0;
}

bool CTaggedBytes::IsEqualDouble(const double& value) const { return IsEqualNumber(kDouble, value); }
bool CTaggedBytes::IsEqualFloat(const float& value) const { return IsEqualNumber(kFloat, value); }

bool CTaggedBytes::IsEqualInt(const int& value) const { return IsEqualNumber(kInt, value); }

bool CTaggedBytes::IsEqualBool(const bool& value) const {
    bool held = false;
    // Compared through ReadBool, so an adopted byte of 2 equals true.
    return ReadBool(held) && held == value;
}

} // namespace Orvik::Serialization
