// Tests of type-serialized objects: the writer of a possibly null typed object and the run-time
// reader that re-creates it through the object-factory registry, without leaks on failure.
#include "Orvik/Serialization/TypeSerializer.h"
#include "Orvik/Serialization/RuntimeDeSerializer.h"

#include "Orvik/Runtime/StaticFactory.h"
#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/Serialization/XmlDataObject.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvik::Serialization;

namespace {

class ITestShape : public ITypeSerializable {
public:
    static constexpr const char* InterfaceId = "{6D0A5C1E-3B2F-4e8d-9C71-0F2A4B6D8E10}";
};

// Goes up in the constructor of CSquare and down in its destructor, so an unchanged value around a
// failed read shows that any square made on the way was destroyed again.
int g_liveSquares = 0;

class CSquare : public ITestShape {
public:
    static constexpr const char* ClassId = "{2F8E4A6C-1D3B-4f5a-8E7C-9B0D2F4A6C81}";
    CSquare() { ++g_liveSquares; }
    ~CSquare() override { --g_liveSquares; }
    const char* GetTypeId() const override { return ClassId; }
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteFloat("side", side); }
    bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadFloat("side", side); }
    float side = 0.0f;
};

// A typed object without a class id.
class CAnonymous : public ITestShape {
public:
    // Null stands for an object that cannot name its class, which leaves a writer nothing to store
    // as the type.
    const char* GetTypeId() const override { return nullptr; }
    bool Serialize(IWriteDataStream&) const override { return true; }
    bool DeSerialize(const IReadDataStream&) override { return true; }
};

} // namespace

// Explicit instantiation emits the members of the factory template, static ones included, although
// no code here names them. The reads below depend on it to find CSquare by its class id. It stands
// outside the unnamed namespace because an explicit instantiation must appear in a namespace that
// encloses its template.
template class Orvik::Runtime::TStaticFactory<CSquare, ITestShape>;

TEST(TypeSerializer, ANullObjectWritesOnlyItsNullFlagAndReadsBackAsNull) {
    CMemDataObject stream;
    ASSERT_TRUE(CTypeSerializer(nullptr).Serialize(stream));
    EXPECT_EQ(stream.GetValuesCount(), 1);
    EXPECT_TRUE(stream.FindValue("isNull")->IsEqualBool(true));
    TRuntimeDeSerializer<ITestShape> reader;
    // Null is a valid stored value, so success with a null object is a normal result. Callers have
    // to check the pointer as well as the returned flag.
    EXPECT_TRUE(reader.DeSerialize(stream));
    EXPECT_EQ(reader.object, nullptr);
}

TEST(TypeSerializer, AnObjectReadsBackAsANewObjectOfItsClass) {
    CSquare square;
    square.side = 2.5f;
    CXmlDataObject xml("Root");
    const CTypeSerializer writer(&square);
    ASSERT_TRUE(xml.WriteObject("shape", writer));
    TRuntimeDeSerializer<ITestShape> reader;
    ASSERT_TRUE(xml.ReadObject("shape", reader));
    // The reader hands out a raw pointer to a new object, and the caller has to delete it. It is
    // wrapped before the first ASSERT that could leave the test.
    const std::unique_ptr<ITestShape> read(reader.object);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetTypeId(), CSquare::ClassId);
    // The cast is justified by the class id compared just above; the interface itself does not
    // expose the side.
    EXPECT_EQ(static_cast<CSquare*>(read.get())->side, 2.5f);
}

TEST(TypeSerializer, FailedReadsLeaveNoObjectAndNoLeak) {
    // Each row fills a stream that stops being readable at a later stage: flag, type, creation of
    // the object, presence of the content, and the content itself. The lambdas capture nothing, so
    // they convert to plain function pointers.
    struct Case {
        const char* name;
        void (*fill)(CMemDataObject&);
    };
    const Case cases[] = {
        {"no null flag", [](CMemDataObject&) {}},
        {"no type", [](CMemDataObject& s) { s.WriteBool("isNull", false); }},
        {"unregistered type",
         [](CMemDataObject& s) {
             s.WriteBool("isNull", false);
             s.WriteString("type", "{00000000-0000-0000-0000-000000000000}");
             s.WriteObject("content", CSquare());
         }},
        {"class registered for another interface",
         [](CMemDataObject& s) {
             s.WriteBool("isNull", false);
             s.WriteString("type", CSquare::ClassId);
             s.WriteObject("content", CSquare());
             // Replaces the type written above, so flag and content are those of a proper square
             // and the type id is the sole reason for the failure.
             s.WriteString("type", "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}");
         }},
        {"no content",
         [](CMemDataObject& s) {
             s.WriteBool("isNull", false);
             s.WriteString("type", CSquare::ClassId);
         }},
        {"content that does not read",
         [](CMemDataObject& s) {
             s.WriteBool("isNull", false);
             s.WriteString("type", CSquare::ClassId);
             // The content is present but holds no "side". The square has already been created
             // when its read fails, so the reader must destroy it before returning.
             s.WriteObject("content", CMemDataObject());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemDataObject stream;
        c.fill(stream);
        // Taken after the stream is filled, when the temporary squares of the rows above are
        // already gone, so a difference can come from the read alone.
        const int liveBefore = g_liveSquares;
        TRuntimeDeSerializer<ITestShape> reader;
        EXPECT_FALSE(reader.DeSerialize(stream));
        EXPECT_EQ(reader.object, nullptr);
        EXPECT_EQ(g_liveSquares, liveBefore);
    }
}

TEST(TypeSerializer, AnObjectWithoutClassIdWritesOnlyTheFlagAndDoesNotReadBack) {
    CAnonymous anonymous;
    CMemDataObject stream;
    // Writing reports success even though the object cannot be restored; the loss shows when
    // reading, where the stream looks like the "no type" row above.
    ASSERT_TRUE(CTypeSerializer(&anonymous).Serialize(stream));
    EXPECT_EQ(stream.GetValuesCount(), 1);
    EXPECT_TRUE(stream.FindValue("isNull")->IsEqualBool(false));
    TRuntimeDeSerializer<ITestShape> reader;
    EXPECT_FALSE(reader.DeSerialize(stream));
}
