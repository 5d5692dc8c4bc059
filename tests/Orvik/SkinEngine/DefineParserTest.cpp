// Element definitions: applying defaults, chains, refusals, cycles, and the stream format.
#include "Orvik/SkinEngine/DefineParser.h"

#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/SkinEngine/SkinReaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orvik::Containers::CNamedAttributes;
using Orvik::CoreUtilities::CMemMessageLog;
using Orvik::SkinEngine::CDefineParser;
using OrvikTest::MakeAttributes;
using OrvikTest::SortedAttributesText;

namespace {

// The logged messages as "type:text".
std::vector<std::string> LoggedDefineMessages(const CMemMessageLog& log) {
    // Each entry starts with the numeric type the log holds, so an expected "0:..." or "1:..."
    // string checks the kind of message along with its text and its place in the order.
    std::vector<std::string> messages;
    for (const auto& message : log.GetMessages())
        messages.push_back(std::to_string(message.type) + ":" + message.text.GetText());
    return messages;
}

class Definitions : public ::testing::Test {
protected:
    CMemMessageLog m_log;
    // The log has to be declared before the parser that is given its address: members are
    // destroyed in reverse order, so the log is still there while the parser goes.
    CDefineParser m_definitions{&m_log};
};

} // namespace

// ApplyDefinition copies in the attributes the element lacks and returns the definition's base
// type. With width=64 in the definition, k1 without a width gets 64, k1 with width=32 keeps 32,
// and an empty width counts as set. An element's own base_type=OTHER also stays in its set, yet
// the returned name is still the definition's "KNOB".
TEST_F(Definitions, ElementsTakeTheDefaultsTheyDoNotSet) {
    m_definitions.Define("BIG_KNOB", MakeAttributes({{"base_type", "KNOB"}, {"width", "64"}}));
    const struct {
        CNamedAttributes element;
        const char* completed;
    } kCases[] = {
        {MakeAttributes({{"id", "k1"}}), "base_type=KNOB id=k1 width=64"},
        {MakeAttributes({{"id", "k1"}, {"width", "32"}}), "base_type=KNOB id=k1 width=32"},
        {MakeAttributes({{"width", ""}}), "base_type=KNOB width="},
        {MakeAttributes({{"base_type", "OTHER"}}), "base_type=OTHER width=64"},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.completed);
        // ApplyDefinition changes the set it is given, so each case works on a copy of the
        // constant table entry.
        CNamedAttributes element = testCase.element;
        EXPECT_STREQ(m_definitions.ApplyDefinition("BIG_KNOB", element), "KNOB");
        EXPECT_EQ(SortedAttributesText(element), testCase.completed);
    }
    // A name without a definition returns null, leaves the attributes as they were and logs
    // nothing; that is how a caller learns that "KNOB" needs no further step.
    CNamedAttributes unknown = MakeAttributes({{"id", "k2"}});
    EXPECT_EQ(m_definitions.ApplyDefinition("KNOB", unknown), nullptr);
    EXPECT_EQ(SortedAttributesText(unknown), "id=k2");
    EXPECT_EQ(m_log.CountAllMessages(), 0);
}

// One call applies one definition and hands back the next name, which the caller passes in again
// until it gets null. The definition nearest to the element wins, because its values are already
// set when the next one is applied.
TEST_F(Definitions, ChainsApplyOneDefinitionPerStep) {
    m_definitions.Define("A", MakeAttributes({{"base_type", "B"}, {"x", "from A"}}));
    m_definitions.Define("B", MakeAttributes({{"base_type", "KNOB"}, {"x", "from B"}, {"y", "from B"}}));
    CNamedAttributes element;
    const char* next = m_definitions.ApplyDefinition("A", element);
    ASSERT_STREQ(next, "B");
    EXPECT_STREQ(m_definitions.ApplyDefinition(next, element), "KNOB");
    // The first call sets base_type=B and x=from A. The second finds both present and adds y
    // alone, so base_type stays "B" although that call returned "KNOB".
    EXPECT_EQ(SortedAttributesText(element), "base_type=B x=from A y=from B");
    EXPECT_STREQ(m_definitions.GetDefinitionBaseType("A"), "B");
    EXPECT_EQ(m_definitions.GetDefinitionBaseType("KNOB"), nullptr);
}

TEST(DefinitionRefusals, RefusesInvalidDefinitionsWithOrWithoutALog) {
    const struct {
        const char* name;
        CNamedAttributes attributes;
        const char* message;
    } kCases[] = {
        {"NO_BASE", MakeAttributes({{"width", "1"}}),
         "0:NO_BASE: invalid definition, the mandatory 'base_type' attribute is not defined"},
        {"SELF", MakeAttributes({{"base_type", "SELF"}}),
         "0:SELF: base_type cannot be the same as the defined element name."},
    };
    // The outcome must not depend on the log: a null log silences the message, but the name has to
    // stay undefined either way.
    for (const bool withLog : {true, false}) {
        for (const auto& testCase : kCases) {
            SCOPED_TRACE(std::string(testCase.name) + (withLog ? " with a log" : " without a log"));
            CMemMessageLog log;
            CDefineParser definitions(withLog ? &log : nullptr);
            definitions.Define(testCase.name, testCase.attributes);
            EXPECT_EQ(definitions.GetDefinition(testCase.name), nullptr);
            // The log object exists in both rounds but is handed over in one, so in the other it
            // has to stay empty.
            EXPECT_EQ(LoggedDefineMessages(log),
                      withLog ? std::vector<std::string>{testCase.message} : std::vector<std::string>{});
        }
    }
}

TEST_F(Definitions, ARedefinitionReplacesTheWholeSet) {
    m_definitions.Define("D", MakeAttributes({{"base_type", "KNOB"}, {"width", "64"}}));
    m_definitions.Define("D", MakeAttributes({{"base_type", "SLIDER"}, {"height", "8"}}));
    // The width of the first definition is gone: the sets are swapped, not merged.
    EXPECT_EQ(SortedAttributesText(*m_definitions.GetDefinition("D")), "base_type=SLIDER height=8");
    // Without "base_type" a redefinition is kept as it is: its elements keep their own name.
    m_definitions.Define("D", MakeAttributes({{"height", "9"}}));
    CNamedAttributes element;
    // Null here does not mean that D is undefined. The definition was applied, as height=9 below
    // shows, but it has no base type to return.
    EXPECT_EQ(m_definitions.ApplyDefinition("D", element), nullptr);
    EXPECT_EQ(SortedAttributesText(element), "height=9");
    // Redefined from its own set.
    m_definitions.Define("D", *m_definitions.GetDefinition("D"));
    // The argument was D's own current set, so Define must not empty the old attributes before it
    // has taken over the new ones, or height=9 would be lost.
    EXPECT_EQ(SortedAttributesText(*m_definitions.GetDefinition("D")), "height=9");
    const std::string warning =
        "1:D: this element has already been defined. The new definition overrides the previous one.";
    // Four definitions of D give three warnings: the first is new, and each later one warns once,
    // including the one without a base type and the one made from its own set.
    EXPECT_EQ(LoggedDefineMessages(m_log), (std::vector<std::string>{warning, warning, warning}));
}

// Define follows the chain from the proposed base type and refuses when it arrives at the name
// being defined. In the case "four", D with base A leads through A, B and C back to D. A base type
// that is not defined yet is accepted, as with A -> B before B exists, so a loop shows up at the
// definition that closes it.
TEST(DefinitionCycles, RefusesDefinitionsWhoseChainComesBackToThem) {
    const std::string kCycleEnd = ": base_type makes a cycle of definitions; the definition is ignored.";
    const struct {
        const char* label;
        std::vector<std::pair<const char*, const char*>> before; // name, base type
        const char* name;
        const char* baseType;
        const char* keptBaseType; // of `name` afterwards; null when undefined
    } kCases[] = {
        {"two", {{"A", "B"}}, "B", "A", nullptr},
        {"redefinition onto itself", {{"A", "KNOB"}}, "A", "A", "KNOB"},
        {"redefinition through others", {{"A", "KNOB"}, {"B", "A"}, {"C", "B"}}, "A", "C", "KNOB"},
        {"four", {{"A", "B"}, {"B", "C"}, {"C", "D"}}, "D", "A", nullptr},
    };
    for (const bool withLog : {true, false}) {
        for (const auto& testCase : kCases) {
            SCOPED_TRACE(std::string(testCase.label) + (withLog ? " with a log" : " without a log"));
            CMemMessageLog log;
            CDefineParser definitions(withLog ? &log : nullptr);
            for (const auto& [name, baseType] : testCase.before)
                definitions.Define(name, MakeAttributes({{"base_type", baseType}}));
            definitions.Define(testCase.name, MakeAttributes({{"base_type", testCase.baseType}, {"new", "1"}}));
            // A refused redefinition leaves the earlier one in force: A keeps KNOB. A refused
            // first definition leaves the name undefined.
            const char* kept = definitions.GetDefinitionBaseType(testCase.name);
            // A std::string cannot be built from null, so both sides spell a missing base type as
            // "(none)".
            EXPECT_EQ(kept != nullptr ? std::string(kept) : "(none)",
                      testCase.keptBaseType != nullptr ? testCase.keptBaseType : "(none)");
            // The cycle message stands alone: a refused redefinition does not also warn about
            // overriding. A defined name based on itself gets this message too, while an undefined
            // one gets the "cannot be the same" text tested above.
            EXPECT_EQ(LoggedDefineMessages(log),
                      withLog ? std::vector<std::string>{"0:" + std::string(testCase.name) + kCycleEnd}
                              : std::vector<std::string>{});
        }
    }
}

TEST(DefinitionCycles, AChainIntoACycleReadFromAStreamStillEnds) {
    // A stream is read unchecked, so it may hold a loop that a new name's chain runs into.
    CDefineParser stored(nullptr);
    CNamedAttributes toY = MakeAttributes({{"base_type", "Y"}});
    stored.Define("X", toY);
    stored.Define("Y", MakeAttributes({{"base_type", "KNOB"}}));
    // Neither parser holds a loop by itself, since Define would refuse it. The loop arises when X
    // -> Y is read in next to the Y -> X already there.
    CDefineParser loop(nullptr);
    loop.Define("Y", MakeAttributes({{"base_type", "X"}}));
    ASSERT_TRUE(OrvikTest::RoundTripThroughMemory(stored, loop)); // X keeps Y -> X from `loop`
    ASSERT_STREQ(loop.GetDefinitionBaseType("Y"), "X");
    ASSERT_STREQ(loop.GetDefinitionBaseType("X"), "Y");

    CMemMessageLog log;
    CDefineParser definitions(&log);
    ASSERT_TRUE(OrvikTest::RoundTripThroughMemory(loop, definitions));
    // From X the chain runs X, Y, X, Y and does not meet Z, so comparing with the new name is not
    // enough to stop the walk. Z is outside the loop, and its definition is accepted.
    definitions.Define("Z", MakeAttributes({{"base_type", "X"}}));
    EXPECT_STREQ(definitions.GetDefinitionBaseType("Z"), "X");
    definitions.Define("Y", MakeAttributes({{"base_type", "X"}})); // a redefinition onto the loop
    // From X the chain reaches Y, the name being redefined, so this is the refusal that gets
    // logged.
    EXPECT_EQ(log.CountMessages(0), 1);
}

// Removing an unknown name or null is a silent no-op that leaves the other definitions alone.
TEST_F(Definitions, UndefineRemovesOnlyWhatExists) {
    m_definitions.Define("D", MakeAttributes({{"base_type", "KNOB"}}));
    m_definitions.Undefine("NEVER");
    m_definitions.Undefine(nullptr);
    EXPECT_NE(m_definitions.GetDefinition("D"), nullptr);
    m_definitions.Undefine("D");
    EXPECT_EQ(m_definitions.GetDefinition("D"), nullptr);
    CNamedAttributes element;
    // After Undefine the name behaves like one that was not defined: null comes back and nothing
    // is logged.
    EXPECT_EQ(m_definitions.ApplyDefinition("D", element), nullptr);
    EXPECT_EQ(m_log.CountAllMessages(), 0);
}

TEST_F(Definitions, RoundTripThroughTheStoresKeepsExistingNames) {
    m_definitions.Define("BIG_KNOB", MakeAttributes({{"base_type", "KNOB"}, {"width", "64"}}));
    // The label holds characters with a meaning in XML, so the typed XML store has to escape them
    // for the stream to be readable again.
    m_definitions.Define("WIDE", MakeAttributes({{"base_type", "BIG_KNOB"}, {"label", "a<b & \"c\""}}));
    using CRoundTrip = bool (*)(const Orvik::Serialization::ISerialize&, Orvik::Serialization::IDeSerialize&);
    const std::pair<const char*, CRoundTrip> kStores[] = {{"memory", OrvikTest::RoundTripThroughMemory},
                                                          {"typed XML", OrvikTest::RoundTripThroughTypedXml}};
    for (const auto& [label, roundTrip] : kStores) {
        SCOPED_TRACE(label);
        CDefineParser read(nullptr);
        // This name collides with one in the stream. Reading adds BIG_KNOB, which is missing here,
        // and leaves this WIDE untouched.
        read.Define("WIDE", MakeAttributes({{"base_type", "KEPT"}}));
        ASSERT_TRUE(roundTrip(m_definitions, read));
        EXPECT_EQ(SortedAttributesText(*read.GetDefinition("BIG_KNOB")), "base_type=KNOB width=64");
        EXPECT_EQ(SortedAttributesText(*read.GetDefinition("WIDE")), "base_type=KEPT");
    }
}

TEST(DefinitionsStream, RefusesDamagedStreamsWithoutLeakOrSpin) {
    using Orvik::Serialization::IWriteDataStream;
    using CWrite = bool (*)(IWriteDataStream&);
    // Being static, this lambda can be used by the case lambdas without a capture, and a lambda
    // without captures is what converts to the plain function pointer CWrite.
    static const auto writeItem = [](IWriteDataStream& stream, const char* itemName, bool withName) {
        return stream.WriteObject(
            itemName, OrvikTest::TStreamWriter([withName](IWriteDataStream& item) {
                if (withName)
                    item.WriteString("name", "D");
                // The value is an attribute set with a count of 0, so a read item defines D
                // without attributes.
                return item.WriteObject(
                    "value", OrvikTest::TStreamWriter([](IWriteDataStream& set) { return set.WriteInt("count", 0); }));
            }));
    };
    const struct {
        const char* label;
        CWrite write;
        // Tells whether D is defined after the failed read, since items read before the damage was
        // met are kept.
        bool defined;
    } kCases[] = {
        {"no count", [](IWriteDataStream& stream) { return writeItem(stream, "item0", true); }, false},
        {"count of the wrong kind",
         [](IWriteDataStream& stream) {
             // A count stored as a double is not taken for an integer, even when its value is the
             // right one.
             return stream.WriteDouble("itemsCount", 1.0) && writeItem(stream, "item0", true);
         },
         false},
        {"negative count", [](IWriteDataStream& stream) { return stream.WriteInt("itemsCount", -2); }, false},
        {"absurd count",
         [](IWriteDataStream& stream) {
             // The reader has to stop at the first missing item instead of reserving or looping
             // for 2147483647 of them. item0 is read before that, so D is defined although the
             // read fails and although Define would refuse a new name without a base_type.
             return stream.WriteInt("itemsCount", 2147483647) && writeItem(stream, "item0", true);
         },
         true},
        {"item without a name",
         [](IWriteDataStream& stream) { return stream.WriteInt("itemsCount", 1) && writeItem(stream, "item0", false); },
         false},
        {"item without a value",
         [](IWriteDataStream& stream) {
             stream.WriteInt("itemsCount", 1);
             return stream.WriteObject("item0", OrvikTest::TStreamWriter([](IWriteDataStream& item) {
                                           return item.WriteString("name", "D");
                                       }));
         },
         false},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.label);
        Orvik::Serialization::CMemDataObject stream;
        testCase.write(stream);
        CDefineParser read(nullptr);
        EXPECT_FALSE(read.DeSerialize(stream));
        EXPECT_EQ(read.GetDefinition("D") != nullptr, testCase.defined);
    }
}
