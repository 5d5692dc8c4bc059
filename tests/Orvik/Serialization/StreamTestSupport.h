// Test helpers for the data streams: objects that write and read a fixed set of values, and
// short forms of the reads that hand out buffers.
#pragma once

#include "Orvik/Serialization/DataStream.h"
#include "Orvik/Serialization/TypeSerializer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OrvikTest {

// One value of every kind and a null typed object: what the stores' layout examples hold.
class CAllKinds : public Orvik::Serialization::ISerializable {
public:
    bool Serialize(Orvik::Serialization::IWriteDataStream& stream) const override {
        bool ok = stream.WriteBool("enabled", enabled);
        ok = stream.WriteInt("count", count) && ok;
        ok = stream.WriteFloat("gain", gain) && ok;
        ok = stream.WriteDouble("rate", rate) && ok;
        ok = stream.WriteString("label", label.c_str()) && ok;
        ok = stream.WriteData("blob", blob.data(), static_cast<int>(blob.size())) && ok;
        const Orvik::Serialization::CTypeSerializer curve(nullptr);
        return stream.WriteObject("curve", curve) && ok;
    }

    bool DeSerialize(const Orvik::Serialization::IReadDataStream& stream) override {
        bool ok = stream.ReadBool("enabled", enabled);
        ok = stream.ReadInt("count", count) && ok;
        ok = stream.ReadFloat("gain", gain) && ok;
        ok = stream.ReadDouble("rate", rate) && ok;
        char* text = nullptr;
        if (stream.ReadString("label", text)) {
            label = text != nullptr ? text : "";
            delete[] text;
        } else {
            ok = false;
        }
        void* data = nullptr;
        int size = 0;
        if (stream.ReadData("blob", data, size)) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            blob.assign(bytes, bytes + size);
            delete[] static_cast<unsigned char*>(data);
        } else {
            ok = false;
        }
        return ok;
    }

    bool enabled = true;
    int count = -3;
    float gain = 0.1f;
    double rate = 44100.0;
    std::string label = "a<b";
    // Filled from a static array rather than an initializer list: GCC cannot prove the list's
    // temporary array initialised under ThreadSanitizer and stops the build with a warning.
    static constexpr unsigned char kBlob[] = {1, 2, 3};
    std::vector<unsigned char> blob{std::begin(kBlob), std::end(kBlob)};
};

// An object that writes nothing and reads nothing, successfully.
class CNothing : public Orvik::Serialization::ISerializable {
public:
    bool Serialize(Orvik::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Orvik::Serialization::IReadDataStream&) override { return true; }
};

// An object with one int value "x".
class CIntHolder : public Orvik::Serialization::ISerializable {
public:
    explicit CIntHolder(int x = 0) : x(x) {}
    bool Serialize(Orvik::Serialization::IWriteDataStream& stream) const override { return stream.WriteInt("x", x); }
    bool DeSerialize(const Orvik::Serialization::IReadDataStream& stream) override { return stream.ReadInt("x", x); }
    int x;
};

// An object that writes the int "x" = 1 and then reports failure.
class CRefusingObject : public Orvik::Serialization::ISerialize {
public:
    bool Serialize(Orvik::Serialization::IWriteDataStream& stream) const override {
        stream.WriteInt("x", 1);
        return false;
    }
};

// The text ReadString gives, or nothing when it fails.
inline std::optional<std::string> ReadText(const Orvik::Serialization::IReadDataStream& stream, const char* name) {
    char* text = nullptr;
    if (!stream.ReadString(name, text))
        return std::nullopt;
    const std::unique_ptr<char[]> owned(text);
    return std::string(text != nullptr ? text : "");
}

// The bytes ReadData gives, or nothing when it fails.
inline std::optional<std::vector<unsigned char>> ReadBytes(const Orvik::Serialization::IReadDataStream& stream,
                                                           const char* name) {
    void* data = nullptr;
    int size = 0;
    if (!stream.ReadData(name, data, size))
        return std::nullopt;
    const std::unique_ptr<unsigned char[]> owned(static_cast<unsigned char*>(data));
    if (data == nullptr)
        return std::vector<unsigned char>();
    return std::vector<unsigned char>(owned.get(), owned.get() + size);
}

inline std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

} // namespace OrvikTest
