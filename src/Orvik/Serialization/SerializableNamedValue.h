// Named values: a pair of a name ("name") and a value ("value") stored as one object, for lists of
// named numbers, texts, nested objects and typed objects.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/Serialization/DataStream.h"
#include "Orvik/Serialization/RuntimeDeSerializer.h"
#include "Orvik/Serialization/TypeSerializer.h"

#include <memory>
#include <utility>

namespace Orvik::Serialization {

// The typed stream operations behind one overload set, so the pairs can be written once.
inline bool WriteValue(IWriteDataStream& stream, const char* name, bool value) { return stream.WriteBool(name, value); }
inline bool WriteValue(IWriteDataStream& stream, const char* name, int value) { return stream.WriteInt(name, value); }
inline bool WriteValue(IWriteDataStream& stream, const char* name, float value) {
    return stream.WriteFloat(name, value);
}
inline bool WriteValue(IWriteDataStream& stream, const char* name, double value) {
    return stream.WriteDouble(name, value);
}
inline bool WriteValue(IWriteDataStream& stream, const char* name, const Core::CCharString& value) {
    return stream.WriteString(name, value.GetText());
}
inline bool ReadValue(const IReadDataStream& stream, const char* name, bool& value) {
    return stream.ReadBool(name, value);
}
inline bool ReadValue(const IReadDataStream& stream, const char* name, int& value) {
    return stream.ReadInt(name, value);
}
inline bool ReadValue(const IReadDataStream& stream, const char* name, float& value) {
    return stream.ReadFloat(name, value);
}
inline bool ReadValue(const IReadDataStream& stream, const char* name, double& value) {
    return stream.ReadDouble(name, value);
}
// The string adopts the text it read; on false it keeps its old text.
inline bool ReadValue(const IReadDataStream& stream, const char* name, Core::CCharString& value) {
    char* text = nullptr;
    if (!stream.ReadString(name, text))
        return false;
    if (text != nullptr)
        value.Attach(text);
    else
        value.Clear(true);
    return true;
}

// The storage type of a pair's value: a number as itself, a text (T = char*) as a framework string.
template <class T> struct TNamedValueStorage { using Type = T; };
template <> struct TNamedValueStorage<char*> { using Type = Core::CCharString; };

// A name and a number (bool, int, float, double) or, for T = char*, a text. A new pair has an
// empty name and a zero number or empty text.
template <class T> class TSerializableNamedValue : public virtual ISerializable {
public:
    TSerializableNamedValue() = default;
    TSerializableNamedValue(const char* name, const typename TNamedValueStorage<T>::Type& value)
        : name(name), value(value) {}

    // Both values are written; the result is true when both writes were.
    bool Serialize(IWriteDataStream& stream) const override {
        const bool nameWritten = WriteValue(stream, "name", name);
        const bool valueWritten = WriteValue(stream, "value", value);
        return nameWritten && valueWritten;
    }

    // Both values are read, each kept only when found; the result is true when both were.
    bool DeSerialize(const IReadDataStream& stream) override {
        const bool nameRead = ReadValue(stream, "name", name);
        const bool valueRead = ReadValue(stream, "value", value);
        return nameRead && valueRead;
    }

    Core::CCharString name;
    typename TNamedValueStorage<T>::Type value{};
};

// A name and a borrowed object that writes its values under "value" and reads them back into itself.
template <class T> class TSerializableNamedPointer : public virtual ISerializable {
public:
    TSerializableNamedPointer(const char* name, T* pointer) : name(name), pointer(pointer) {}

    bool Serialize(IWriteDataStream& stream) const override {
        const bool nameWritten = WriteValue(stream, "name", name);
        const bool valueWritten = pointer != nullptr && stream.WriteObject("value", *pointer);
        return nameWritten && valueWritten;
    }

    bool DeSerialize(const IReadDataStream& stream) override {
        const bool nameRead = ReadValue(stream, "name", name);
        const bool valueRead = pointer != nullptr && stream.ReadObject("value", *pointer);
        return nameRead && valueRead;
    }

    Core::CCharString name;
    T* pointer;
};

// A name and an owned typed object of interface I, stored under "value" as a type-serialized
// object. A read replaces the object: the old one is deleted first.
template <class I> class TSerializableNamedTypedPointer : public virtual ISerializable {
public:
    TSerializableNamedTypedPointer() = default;
    TSerializableNamedTypedPointer(const char* name, I* object) : name(name), object(object) {}
    TSerializableNamedTypedPointer(const TSerializableNamedTypedPointer&) = delete;
    TSerializableNamedTypedPointer& operator=(const TSerializableNamedTypedPointer&) = delete;
    // Moving hands the object over: lists of these append read entries by moving them.
    TSerializableNamedTypedPointer(TSerializableNamedTypedPointer&& other) noexcept
        : name(std::move(other.name)), object(std::exchange(other.object, nullptr)) {}
    TSerializableNamedTypedPointer& operator=(TSerializableNamedTypedPointer&&) = delete;
    ~TSerializableNamedTypedPointer() override { delete object; }

    bool Serialize(IWriteDataStream& stream) const override {
        const bool nameWritten = WriteValue(stream, "name", name);
        const CTypeSerializer typed(object);
        const bool valueWritten = stream.WriteObject("value", typed);
        return nameWritten && valueWritten;
    }

    // True only when the name and the value were read and an object was made.
    bool DeSerialize(const IReadDataStream& stream) override {
        const bool nameRead = ReadValue(stream, "name", name);
        delete object;
        object = nullptr;
        TRuntimeDeSerializer<I> reader;
        const bool valueRead = stream.ReadObject("value", reader);
        object = reader.object;
        return nameRead && valueRead && object != nullptr;
    }

    Core::CCharString name;
    I* object = nullptr;
};

} // namespace Orvik::Serialization
