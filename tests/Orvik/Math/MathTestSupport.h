// Test helpers for the function objects: the registration of test classes with the object factory
// (the math classes register themselves at load), a counting test curve, and stored round trips
// through the XML and memory data objects.
#pragma once

#include "Orvik/Math/Function.h"
#include "Orvik/Runtime/ObjectFactory.h"
#include "Orvik/Runtime/ObjectsFactory.h"
#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/Serialization/RuntimeDeSerializer.h"
#include "Orvik/Serialization/TypeSerializer.h"
#include "Orvik/Serialization/XmlDataObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace OrvikTest {

// Registers Class under its own pair and under (class GUID, Interface's GUID). A pair that is
// registered already keeps its first factory, which is the same object.
template <class Class, class Interface> void RegisterMathClass() {
    using namespace Orvik::Runtime;
    RegisterFactory(Class::ClassId, Class::ClassId, TObjectFactory<Class, Class>::GetInstance());
    RegisterFactory(Class::ClassId, Interface::InterfaceId, TObjectFactory<Class, Interface>::GetInstance());
}

// The test binary registers the test curve before the first test runs.
void RegisterAllMathClasses();

// A stored curve x -> offset + slope * x that counts its live objects, so tests see who deletes
// what. Stored as "offset" and "slope"; a stored "reject" makes its read fail.
class CLinearFunction : public Orvik::Math::IFunction {
public:
    static constexpr const char* ClassId = "{5A0C6E2B-7D41-4f3a-9B8E-1C2D3E4F5A6B}";

    explicit CLinearFunction(float offset = 0.0f, float slope = 1.0f) : offset(offset), slope(slope) { ++liveCount; }
    CLinearFunction(const CLinearFunction& other) : offset(other.offset), slope(other.slope) { ++liveCount; }
    ~CLinearFunction() override { --liveCount; }

    float GetValue(float x) const override { return offset + slope * x; }
    IFunction* Clone() const override { return new CLinearFunction(*this); }
    const char* GetTypeId() const override { return ClassId; }
    bool Serialize(Orvik::Serialization::IWriteDataStream& stream) const override {
        const bool offsetWritten = stream.WriteFloat("offset", offset);
        return stream.WriteFloat("slope", slope) && offsetWritten;
    }
    bool DeSerialize(const Orvik::Serialization::IReadDataStream& stream) override {
        bool reject = false;
        stream.ReadBool("reject", reject);
        const bool offsetRead = stream.ReadFloat("offset", offset);
        return stream.ReadFloat("slope", slope) && offsetRead && !reject;
    }

    float offset;
    float slope;
    static inline int liveCount = 0;
};

// A stored typed object of the given class id with an empty content, as a damaged store may name a
// class that is not registered (or registered for another interface).
class CStoredTypedObject : public Orvik::Serialization::ISerialize {
public:
    explicit CStoredTypedObject(const char* type) : m_type(type) {}
    bool Serialize(Orvik::Serialization::IWriteDataStream& stream) const override {
        class CEmpty : public Orvik::Serialization::ISerialize {
            bool Serialize(Orvik::Serialization::IWriteDataStream&) const override { return true; }
        } content;
        return stream.WriteBool("isNull", false) && stream.WriteString("type", m_type) &&
               stream.WriteObject("content", content);
    }

private:
    const char* m_type;
};

// A class id that no factory knows.
constexpr const char* kUnregisteredClassId = "{00000000-0000-0000-0000-000000000000}";

// A fixture that checks every test curve made during the test is deleted exactly once by its end;
// Live() is the number of test curves alive beyond those at the start.
class CLiveCurvesTest : public ::testing::Test {
protected:
    void SetUp() override { m_liveAtStart = CLinearFunction::liveCount; }
    void TearDown() override {
        EXPECT_EQ(CLinearFunction::liveCount, m_liveAtStart) << "test curves leaked or freed twice";
    }
    int Live() const { return CLinearFunction::liveCount - m_liveAtStart; }

private:
    int m_liveAtStart = 0;
};

// A constant curve, for the aggregates' fold tables.
inline CLinearFunction* NewConstantCurve(float value) { return new CLinearFunction(value, 0.0f); }

// Writes `object` as the type-serialized value "object" of a store, reads it back as an I and
// returns the new object (null when the read failed).
template <class I> std::unique_ptr<I> RoundTripThroughMemory(const I* object) {
    Orvik::Serialization::CMemDataObject store;
    const Orvik::Serialization::CTypeSerializer writer(object);
    EXPECT_TRUE(store.WriteObject("object", writer));
    Orvik::Serialization::TRuntimeDeSerializer<I> reader;
    EXPECT_TRUE(store.ReadObject("object", reader));
    return std::unique_ptr<I>(reader.object);
}

// The same through an XML document saved to text and loaded into a new document.
template <class I> std::unique_ptr<I> RoundTripThroughXml(const I* object) {
    Orvik::Serialization::CXmlDataObject written("Root");
    const Orvik::Serialization::CTypeSerializer writer(object);
    EXPECT_TRUE(written.WriteObject("object", writer));
    char* text = nullptr;
    EXPECT_TRUE(written.SaveToText(text));
    const std::unique_ptr<char[]> owned(text);
    Orvik::Serialization::CXmlDataObject read("Root");
    EXPECT_TRUE(read.LoadFromText(text, static_cast<int>(std::char_traits<char>::length(text))));
    Orvik::Serialization::TRuntimeDeSerializer<I> reader;
    EXPECT_TRUE(read.ReadObject("object", reader));
    return std::unique_ptr<I>(reader.object);
}

} // namespace OrvikTest
