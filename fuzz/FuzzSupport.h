// Shared by the fuzz targets of the stored-data readers: every reader of the framework run over
// one store, the saved texts of the file stores, and a check that fails loudly. Each target
// includes it once.
#pragma once

#include "FuzzCheck.h"
#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Runtime/StaticFactory.h"
#include "Orvik/Serialization/DataBuffer.h"
#include "Orvik/Serialization/IniDataObject.h"
#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/Serialization/NamedAttributesSerializer.h"
#include "Orvik/Serialization/RuntimeDeSerializer.h"
#include "Orvik/Serialization/SerializableNamedValue.h"
#include "Orvik/Serialization/StdContainerSerializer.h"
#include "Orvik/Serialization/XmlDataObject.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace OrvikFuzz {

using namespace Orvik::Serialization;

// The compact text of an XML store; empty when saving fails.
inline std::string SavedXmlText(const CXmlDataObject& store) {
    char* text = nullptr;
    if (!store.SaveToText(text))
        return std::string();
    const std::unique_ptr<char[]> owned(text);
    return text;
}

// What an INI store writes into a file; saving must succeed.
inline std::string SavedIniText(const CIniDataObject& store) {
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* memory = open_memstream(&buffer, &length);
    Check(memory != nullptr, "a memory stream opens");
    const bool saved = store.SaveFile(memory);
    std::string text(buffer != nullptr ? buffer : "", length);
    std::free(buffer);
    Check(saved, "an INI document saves");
    return text;
}

// A typed object of the fuzz targets' own, so that type-serialized reads reach the registry.
class IFuzzShape : public ITypeSerializable {
public:
    static constexpr const char* InterfaceId = "{3C7A1E95-0B4D-4f62-A8E1-5D9F2B7C4A06}";
};

class CFuzzShape : public IFuzzShape {
public:
    static constexpr const char* ClassId = "{8E2B6D40-7A1C-4b93-9F05-C3D1E8A2F617}";
    const char* GetTypeId() const override { return ClassId; }
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteDouble("size", size); }
    bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadDouble("size", size); }
    double size = 0.0;
};

// Reads whatever a nested object holds under the usual names, and goes one level deeper.
class CAnyObject : public ISerializable {
public:
    explicit CAnyObject(int depth) : m_depth(depth) {}

    bool Serialize(IWriteDataStream&) const override { return true; }

    bool DeSerialize(const IReadDataStream& stream) override {
        static const char* const names[] = {"value", "content",    "name",  "type",      "count",  "0", "1",
                                            "Count", "ItemsCount", "Item0", "ItemName0", "isNull", "x", "a"};
        for (const char* name : names) {
            bool flag = false;
            int number = 0;
            float single = 0.0f;
            double wide = 0.0;
            stream.ReadBool(name, flag);
            stream.ReadInt(name, number);
            stream.ReadFloat(name, single);
            stream.ReadDouble(name, wide);
            char* text = nullptr;
            if (stream.ReadString(name, text))
                delete[] text;
            void* data = nullptr;
            int size = 0;
            if (stream.ReadData(name, data, size))
                delete[] static_cast<unsigned char*>(data);
            if (m_depth < 4) {
                CAnyObject nested(m_depth + 1);
                stream.ReadObject(name, nested);
            }
        }
        return true;
    }

private:
    int m_depth;
};

// Runs every reader of stored data over the store.
inline void ReadEverything(const IReadDataStream& stream) {
    CAnyObject any(0);
    any.DeSerialize(stream);

    CMemDataObject memory;
    memory.DeSerialize(stream);
    CMemDataObject copy;
    CMemDataObject saved;
    memory.Serialize(saved);
    Check(copy.DeSerialize(saved), "a memory store reads back its own saved form");
    Check(copy.GetValuesCount() == memory.GetValuesCount(), "a memory store keeps its entries");

    CDataBuffer buffer;
    buffer.DeSerialize(stream);
    char* text = nullptr;
    if (buffer.ReadString(text))
        delete[] text;

    Orvik::Containers::CNamedAttributes attributes;
    CNamedAttributesDeSerializer(&attributes).DeSerialize(stream);

    std::vector<TSerializableNamedValue<char*>> list;
    TStdContainerDeSerializer<TSerializableNamedValue<char*>, std::vector<TSerializableNamedValue<char*>>>(list,
                                                                                                           nullptr)
        .DeSerialize(stream);
    TStdContainerDeSerializer<TSerializableNamedValue<char*>, std::vector<TSerializableNamedValue<char*>>>(list, "Item")
        .DeSerialize(stream);

    TRuntimeDeSerializer<IFuzzShape> typed;
    typed.DeSerialize(stream);
    delete typed.object;
    TRuntimeDeSerializer<IFuzzShape> nestedTyped;
    stream.ReadObject("content", nestedTyped);
    delete nestedTyped.object;
}

} // namespace OrvikFuzz

template class Orvik::Runtime::TStaticFactory<OrvikFuzz::CFuzzShape, OrvikFuzz::IFuzzShape>;
