// The template recorder: recording as the parser drives it, replay into a sink, refusals, the
// state the parser reads, and the stream format of the templates map.
#include "Orvik/SkinEngine/TemplateParser.h"

#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/SkinEngine/SkinReaderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Orvik::Containers::CNamedAttributes;
using Orvik::CoreUtilities::CMemMessageLog;
using Orvik::SkinEngine::CTemplateParser;
using Orvik::SkinEngine::IParsedTemplate;
using Orvik::SkinEngine::IParsedTemplateInstance;
using OrvikTest::MakeAttributes;
using OrvikTest::RecordEmptyElement;
using Strings = std::vector<std::string>;

namespace {

// Takes a CTemplateParser through StartDefinition, the begin and end calls of a body, and
// EndDefinition, then replays the template into a CRecordingSink to see what was kept.
// StartDefinition puts the definition's node on a stack that the element calls grow and shrink,
// and a stack depth of 0 means that nothing is being recorded. Finished templates belong to the
// recorder's map until they are detached or cleared. Later tests write that map to stores and read
// it back, from intact and from damaged streams.
constexpr const char* kTemplatePlaceholder = "TEMPLATE_INNER_CONTENT";

// A TEMPLATE recorder as the parser builds it.
class TemplateRecorder : public ::testing::Test {
protected:
    TemplateRecorder() : m_recorder("TEMPLATE", kTemplatePlaceholder, &m_log) {}

    // Replays the template `id` with the parameters; the sink's calls, the instance (or null) kept.
    Strings Replay(const char* id, const CNamedAttributes& parameters = {}) {
        IParsedTemplate* found = m_recorder.GetTemplates().FindTemplate(id);
        EXPECT_NE(found, nullptr);
        // EXPECT_NE does not leave the function, and ASSERT_NE cannot be used in one that returns
        // a value, so null has to be handled here.
        if (found == nullptr)
            return {};
        // The new instance is made before the previous one is deleted. The sink's calls pile up
        // over several replays unless the test clears them.
        m_instance.reset(found->Instantiate(parameters, &m_sink));
        return m_sink.calls;
    }

    // Declared before the recorder, which is given its address, so the log is constructed first
    // and destroyed last.
    CMemMessageLog m_log;
    CTemplateParser m_recorder;
    OrvikTest::CRecordingSink m_sink;
    // Declared last and therefore destroyed first, while the sink and the recorder's templates
    // still exist.
    std::unique_ptr<IParsedTemplateInstance> m_instance;
};

// Records ROW { placeholder (with a child that must never show) } COLUMN under `id`.
void RecordRowAroundContent(CTemplateParser& recorder, const char* id) {
    // A failing ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(recorder.StartDefinition(MakeAttributes({{"id", id}})));
    recorder.RecordBeginElement("ROW", MakeAttributes({{"h", "1"}}));
    // The attribute and the child are recorded even though a replay that pauses here shows
    // neither; they come to light after a round trip through a store.
    recorder.RecordBeginElement(kTemplatePlaceholder, MakeAttributes({{"hidden", "yes"}}));
    RecordEmptyElement(recorder, "HIDDEN");
    recorder.RecordEndElement(kTemplatePlaceholder);
    recorder.RecordEndElement("ROW");
    RecordEmptyElement(recorder, "COLUMN");
    recorder.EndDefinition();
}

} // namespace

TEST_F(TemplateRecorder, ReplaysABodyWithoutPlaceholderWhole) {
    ASSERT_TRUE(m_recorder.StartDefinition(MakeAttributes({{"id", "T"}})));
    m_recorder.RecordBeginElement("A", MakeAttributes({{"x", "1"}}));
    RecordEmptyElement(m_recorder, "C");
    m_recorder.RecordEndElement("A");
    RecordEmptyElement(m_recorder, "B");
    m_recorder.EndDefinition();
    EXPECT_EQ(Replay("T"), (Strings{"begin A x=1", "begin C", "end C", "end A", "begin B", "end B"}));
    // Null tells the caller that no part of the body is waiting for a Finish.
    EXPECT_EQ(m_instance, nullptr);
    EXPECT_EQ(m_log.CountAllMessages(), 0);
}

TEST_F(TemplateRecorder, PausesAtThePlaceholderForTheInstanceContent) {
    RecordRowAroundContent(m_recorder, "T");
    // ROW is still open at the pause, so its end is missing here and comes with Finish, after the
    // instance's own content.
    EXPECT_EQ(Replay("T"), (Strings{"begin ROW h=1"}));
    ASSERT_NE(m_instance, nullptr);
    // The parser dispatches the instance element's own children here.
    m_sink.BeginElement("X", CNamedAttributes());
    m_sink.EndElement("X");
    EXPECT_TRUE(m_instance->Finish());
    EXPECT_EQ(m_sink.calls, (Strings{"begin ROW h=1", "begin X", "end X", "end ROW", "begin COLUMN", "end COLUMN"}));
    EXPECT_TRUE(m_instance->Finish()); // nothing is left to replay
    EXPECT_EQ(m_sink.calls.size(), 6u);
}

TEST_F(TemplateRecorder, ParametersOverrideTheDefinitionDefaults) {
    // The attributes of the definition other than id serve as defaults for parameters that the
    // instance does not give.
    ASSERT_TRUE(m_recorder.StartDefinition(MakeAttributes({{"id", "T"}, {"value", "1"}, {"label", "L"}})));
    // Each attribute tries one rule: a plain reference, an unknown name, the id, two references
    // within one value, and a reference in an attribute's name, which is not replaced.
    RecordEmptyElement(m_recorder, "E",
                       {{"a", "$value$"}, {"b", "$size$"}, {"c", "$id$"}, {"d", "$label$-$value$"}, {"$value$", "n"}});
    m_recorder.EndDefinition();
    // In the first row value=2 overrides the default 1 while label keeps its default, so
    // $label$-$value$ gives L-2. $size$ is known nowhere and stays as written, and so does $id$
    // unless the instance passes an id, because the definition's T is no default. An empty label
    // counts as given and leads to -1.
    const struct {
        CNamedAttributes parameters;
        const char* expected;
    } kCases[] = {
        {MakeAttributes({{"value", "2"}}), "begin E $value$=n a=2 b=$size$ c=$id$ d=L-2"},
        {MakeAttributes({}), "begin E $value$=n a=1 b=$size$ c=$id$ d=L-1"},
        {MakeAttributes({{"id", "k1"}, {"label", ""}}), "begin E $value$=n a=1 b=$size$ c=k1 d=-1"},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.expected);
        // Without this, the calls of the previous row would precede those of this one.
        m_sink.calls.clear();
        EXPECT_EQ(Replay("T", testCase.parameters), (Strings{testCase.expected, "end E"}));
    }
}

TEST_F(TemplateRecorder, WarnsOfASecondPlaceholderAndRecordsItAsAnElement) {
    ASSERT_TRUE(m_recorder.StartDefinition(MakeAttributes({{"id", "T"}})));
    RecordEmptyElement(m_recorder, kTemplatePlaceholder);
    // The attribute shows which of the two placeholders comes out of the replay.
    RecordEmptyElement(m_recorder, kTemplatePlaceholder, {{"n", "2"}});
    m_recorder.EndDefinition();
    ASSERT_EQ(m_log.GetMessages().size(), 1u);
    EXPECT_EQ(m_log.GetMessages()[0].type, 1);
    EXPECT_STREQ(m_log.GetMessages()[0].text.GetText(),
                 "TEMPLATE_INNER_CONTENT: cannot be used multiple times within a TEMPLATE");
    // The first placeholder opens the body, so the replay pauses before anything reaches the sink.
    EXPECT_EQ(Replay("T"), Strings{});
    ASSERT_NE(m_instance, nullptr);
    EXPECT_TRUE(m_instance->Finish());
    EXPECT_EQ(m_sink.calls, (Strings{"begin TEMPLATE_INNER_CONTENT n=2", "end TEMPLATE_INNER_CONTENT"}));

    // The next definition may have its own placeholder again.
    RecordRowAroundContent(m_recorder, "U");
    // Still only the earlier warning: the note that a placeholder was seen does not carry over
    // from one definition to the next.
    EXPECT_EQ(m_log.GetMessages().size(), 1u);
}

TEST_F(TemplateRecorder, APlaceholderInANestedTemplateIsThatTemplates) {
    ASSERT_TRUE(m_recorder.StartDefinition(MakeAttributes({{"id", "Outer"}})));
    // An element with the recorder's own name is recorded like any other and also raises the
    // nesting count, which tells its end from the end of the definition being recorded.
    m_recorder.RecordBeginElement("TEMPLATE", MakeAttributes({{"id", "Inner"}}));
    EXPECT_EQ(m_recorder.GetNestingCount(), 1);
    RecordEmptyElement(m_recorder, kTemplatePlaceholder, {{"of", "inner"}});
    m_recorder.RecordEndElement("TEMPLATE");
    EXPECT_EQ(m_recorder.GetNestingCount(), 0);
    RecordEmptyElement(m_recorder, kTemplatePlaceholder, {{"of", "outer"}});
    RecordEmptyElement(m_recorder, "AFTER");
    m_recorder.EndDefinition();
    // Two placeholders were recorded, but the inner one does not count as a repeat of the outer
    // one.
    EXPECT_EQ(m_log.CountAllMessages(), 0);
    // The inner placeholder is replayed as an ordinary element, for it belongs to a definition
    // that the replay only passes on. The pause comes at the outer one, so of=outer does not
    // appear.
    EXPECT_EQ(Replay("Outer"), (Strings{"begin TEMPLATE id=Inner", "begin TEMPLATE_INNER_CONTENT of=inner",
                                        "end TEMPLATE_INNER_CONTENT", "end TEMPLATE"}));
    ASSERT_NE(m_instance, nullptr);
    EXPECT_TRUE(m_instance->Finish());
    EXPECT_EQ(m_sink.calls.back(), "end AFTER");
}

TEST(TemplateRecorderRefusals, RefusesMissingAndRepeatedIdsAndDropsTheBody) {
    // Both rows run against a recorder that already holds T. The first spells the attribute ID,
    // which is not accepted as id.
    const struct {
        const char* label;
        CNamedAttributes attributes;
        const char* message;
    } kCases[] = {
        {"missing id", MakeAttributes({{"ID", "T"}}), "id attribute missing in template definition."},
        {"repeated id", MakeAttributes({{"id", "T"}, {"v", "2"}}), "'T': template already defined."},
    };
    for (const bool withLog : {true, false}) {
        for (const auto& testCase : kCases) {
            SCOPED_TRACE(std::string(testCase.label) + (withLog ? " with a log" : " without a log"));
            CMemMessageLog log;
            CTemplateParser recorder("TEMPLATE", kTemplatePlaceholder, withLog ? &log : nullptr);
            ASSERT_TRUE(recorder.StartDefinition(MakeAttributes({{"id", "T"}, {"v", "1"}})));
            RecordEmptyElement(recorder, "FIRST", {{"v", "$v$"}});
            recorder.EndDefinition();

            // A refusal returns false only when there is a log to report it to. Without one the
            // call returns true although nothing was opened, so the stack depth has to be asked to
            // tell the two apart.
            EXPECT_EQ(recorder.StartDefinition(testCase.attributes), !withLog);
            EXPECT_EQ(recorder.GetNodeStackDepth(), 0);
            // With no node on the stack this element is dropped; it must not end up in the first
            // T.
            RecordEmptyElement(recorder, "SECOND");
            recorder.EndDefinition();

            if (withLog) {
                ASSERT_EQ(log.GetMessages().size(), 1u);
                EXPECT_EQ(log.GetMessages()[0].type, 0);
                EXPECT_STREQ(log.GetMessages()[0].text.GetText(), testCase.message);
            }
            EXPECT_EQ(log.CountAllMessages(), withLog ? 1 : 0);
            OrvikTest::CRecordingSink sink;
            EXPECT_EQ(recorder.GetTemplates().FindTemplate("T")->Instantiate(CNamedAttributes(), &sink), nullptr);
            // v=1 shows that the first definition kept its defaults as well as its body; those of
            // the repeated one would give v=2.
            EXPECT_EQ(sink.calls, (Strings{"begin FIRST v=1", "end FIRST"}));
        }
    }
}

TEST_F(TemplateRecorder, ExposesItsStackDepthAndNestingCount) {
    // After a refused definition nothing is recorded, yet the nesting count still follows the
    // elements, so the parser finds the refused definition's end.
    EXPECT_FALSE(m_recorder.StartDefinition(MakeAttributes({})));
    m_recorder.RecordBeginElement("TEMPLATE", MakeAttributes({{"id", "X"}}));
    EXPECT_EQ(m_recorder.GetNestingCount(), 1);
    EXPECT_EQ(m_recorder.GetNodeStackDepth(), 0);
    m_recorder.RecordEndElement("TEMPLATE");
    EXPECT_EQ(m_recorder.GetNestingCount(), 0);
    m_recorder.EndDefinition();

    ASSERT_TRUE(m_recorder.StartDefinition(MakeAttributes({{"id", "T"}})));
    // The definition's own node is the one entry; A and the nested TEMPLATE bring the depth to 3.
    EXPECT_EQ(m_recorder.GetNodeStackDepth(), 1);
    m_recorder.RecordBeginElement("A", CNamedAttributes());
    m_recorder.RecordBeginElement("TEMPLATE", MakeAttributes({{"id", "Inner"}}));
    EXPECT_EQ(m_recorder.GetNodeStackDepth(), 3);
    EXPECT_EQ(m_recorder.GetNestingCount(), 1);
    m_recorder.RecordEndElement("TEMPLATE");
    m_recorder.RecordEndElement("A");
    EXPECT_EQ(m_recorder.GetNodeStackDepth(), 1);
    // An unbalanced body leaves a count behind; EndDefinition does not touch it, ClearTemplates does.
    m_recorder.RecordBeginElement("TEMPLATE", CNamedAttributes());
    // The end takes a node off the stack, but its name is not TEMPLATE, so the nesting count
    // raised by the begin before it stays at 1.
    m_recorder.RecordEndElement("B");
    EXPECT_TRUE(m_recorder.EndDefinition());
    EXPECT_EQ(m_recorder.GetNodeStackDepth(), 0);
    EXPECT_EQ(m_recorder.GetNestingCount(), 1);

    // Left open on purpose: ClearTemplates must also abandon a definition in progress, not just
    // delete the finished templates.
    ASSERT_TRUE(m_recorder.StartDefinition(MakeAttributes({{"id", "Open"}})));
    m_recorder.ClearTemplates();
    EXPECT_EQ(m_recorder.GetNodeStackDepth(), 0);
    EXPECT_EQ(m_recorder.GetNestingCount(), 0);
    EXPECT_EQ(m_recorder.GetTemplates().FindTemplate("T"), nullptr);
    RecordEmptyElement(m_recorder, "IGNORED"); // idle: nothing is recorded
    // The earlier T is gone from the map, so its id is accepted again.
    EXPECT_TRUE(m_recorder.StartDefinition(MakeAttributes({{"id", "T"}})));
}

TEST_F(TemplateRecorder, ADetachedTemplateBelongsToTheCaller) {
    RecordRowAroundContent(m_recorder, "T");
    // Detaching hands over ownership, so the caller has to delete the template; a second detach of
    // the same id finds nothing and returns null.
    std::unique_ptr<IParsedTemplate> detached(m_recorder.GetTemplates().DetachTemplate("T"));
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(m_recorder.GetTemplates().FindTemplate("T"), nullptr);
    EXPECT_EQ(m_recorder.GetTemplates().DetachTemplate("T"), nullptr);
    // Clearing the map, and recording a new T after it, must leave the detached template usable.
    m_recorder.ClearTemplates();
    RecordRowAroundContent(m_recorder, "T"); // the id is free again

    std::unique_ptr<IParsedTemplateInstance> instance(detached->Instantiate(CNamedAttributes(), &m_sink));
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->Finish());
    // No content was sent during the pause, so the end of ROW directly follows its begin.
    EXPECT_EQ(m_sink.calls, (Strings{"begin ROW h=1", "end ROW", "begin COLUMN", "end COLUMN"}));
}

TEST_F(TemplateRecorder, TemplatesMapRoundTripsThroughTheStores) {
    RecordRowAroundContent(m_recorder, "T");
    ASSERT_TRUE(m_recorder.StartDefinition(MakeAttributes({{"id", "U"}, {"v", "1"}})));
    RecordEmptyElement(m_recorder, "E", {{"a", "$v$"}});
    m_recorder.EndDefinition();

    using CRoundTrip = bool (*)(const Orvik::Serialization::ISerialize&, Orvik::Serialization::IDeSerialize&);
    // Both helpers have the same signature, so one loop can check that the map needs nothing
    // specific to either store.
    const std::pair<const char*, CRoundTrip> kStores[] = {{"memory", OrvikTest::RoundTripThroughMemory},
                                                          {"typed XML", OrvikTest::RoundTripThroughTypedXml}};
    for (const auto& [label, roundTrip] : kStores) {
        SCOPED_TRACE(label);
        // A fresh recorder for each store, so templates read from the first cannot stand in for
        // those of the second.
        CTemplateParser read("TEMPLATE", kTemplatePlaceholder, nullptr);
        // A name already present keeps its template; the one read is deleted.
        ASSERT_TRUE(read.StartDefinition(MakeAttributes({{"id", "U"}})));
        RecordEmptyElement(read, "KEPT");
        read.EndDefinition();
        // Meeting the id U a second time is not an error: the read still reports success and goes
        // on with the other items.
        ASSERT_TRUE(roundTrip(m_recorder.GetTemplates(), read.GetTemplates()));

        OrvikTest::CRecordingSink sink;
        // The placeholder comes back as an ordinary element, its recorded content with it.
        EXPECT_EQ(read.GetTemplates().FindTemplate("T")->Instantiate(MakeAttributes({{"p", "1"}}), &sink), nullptr);
        EXPECT_EQ(sink.calls,
                  (Strings{"begin ROW h=1", "begin TEMPLATE_INNER_CONTENT hidden=yes", "begin HIDDEN", "end HIDDEN",
                           "end TEMPLATE_INNER_CONTENT", "end ROW", "begin COLUMN", "end COLUMN"}));
        sink.calls.clear();
        EXPECT_EQ(read.GetTemplates().FindTemplate("U")->Instantiate(CNamedAttributes(), &sink), nullptr);
        EXPECT_EQ(sink.calls, (Strings{"begin KEPT", "end KEPT"}));
    }
}

TEST(TemplatesMapStream, RefusesDamagedStreamsWithoutLeakOrSpin) {
    using Orvik::Serialization::IWriteDataStream;
    using CWrite = bool (*)(IWriteDataStream&);
    // One well-formed item: the template G with an empty body.
    static const auto writeGoodItem = [](IWriteDataStream& stream, const char* itemName) {
        const OrvikTest::TStreamWriter item([](IWriteDataStream& inner) {
            inner.WriteString("name", "G");
            return inner.WriteObject(
                "value", OrvikTest::TStreamWriter([](IWriteDataStream& node) {
                    node.WriteString("name", "G");
                    // Writes an attributes object with nothing in it, not even a count. The item
                    // is still readable: the row with the absurd count gets G from it.
                    node.WriteObject("attributes", OrvikTest::TStreamWriter([](IWriteDataStream&) { return true; }));
                    return node.WriteInt("childrenCount", 0);
                }));
        });
        return stream.WriteObject(itemName, item);
    };
    const struct {
        const char* label;
        CWrite write;
        int templatesRead;
    } kCases[] = {
        {"no count", [](IWriteDataStream& stream) { return writeGoodItem(stream, "item0"); }, 0},
        {"count of the wrong kind",
         [](IWriteDataStream& stream) {
             // The text "1" is not taken for the number 1, so the good item behind it stays
             // unread.
             return stream.WriteString("itemsCount", "1") && writeGoodItem(stream, "item0");
         },
         0},
        {"negative count", [](IWriteDataStream& stream) { return stream.WriteInt("itemsCount", -1); }, 0},
        {"absurd count",
         [](IWriteDataStream& stream) {
             // item0 is read and kept, then the missing item1 ends the loop, so the work is
             // bounded by what the stream holds and not by the count.
             return stream.WriteInt("itemsCount", 2147483647) && writeGoodItem(stream, "item0");
         },
         1},
        {"item without a name",
         [](IWriteDataStream& stream) {
             stream.WriteInt("itemsCount", 1);
             return stream.WriteObject(
                 "item0", OrvikTest::TStreamWriter([](IWriteDataStream& item) {
                     return item.WriteObject("value", OrvikTest::TStreamWriter([](IWriteDataStream&) { return true; }));
                 }));
         },
         0},
        {"value of the wrong kind",
         [](IWriteDataStream& stream) {
             stream.WriteInt("itemsCount", 1);
             return stream.WriteObject("item0", OrvikTest::TStreamWriter([](IWriteDataStream& item) {
                                           // The name is fine, but an integer stands where the
                                           // node object is expected, so no template G may appear.
                                           return item.WriteString("name", "G") && item.WriteInt("value", 3);
                                       }));
         },
         0},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.label);
        Orvik::Serialization::CMemDataObject stream;
        testCase.write(stream);
        CTemplateParser read("TEMPLATE", kTemplatePlaceholder, nullptr);
        // Failure is reported in each row, also in the one that has already added G to the map.
        EXPECT_FALSE(read.GetTemplates().DeSerialize(stream));
        EXPECT_EQ(read.GetTemplates().FindTemplate("G") != nullptr, testCase.templatesRead == 1);
    }
}

TEST(TemplateRecorderWithoutNames, AContentRecorderCountsNoElementAndHasNoPlaceholder) {
    // The recorder of collection content: no element name, no placeholder, no log.
    CTemplateParser recorder("", nullptr, nullptr);
    // The definition is given an id only so that its recorded body can be found and detached
    // below.
    ASSERT_TRUE(recorder.StartDefinition(MakeAttributes({{"id", "RecordedContent"}})));
    // The element bears the same name as the recorder was built with, yet the nesting count must
    // still be 0 afterwards.
    recorder.RecordBeginElement("", CNamedAttributes());
    RecordEmptyElement(recorder, kTemplatePlaceholder);
    recorder.RecordEndElement("");
    EXPECT_EQ(recorder.GetNestingCount(), 0);
    recorder.EndDefinition();
    std::unique_ptr<IParsedTemplate> content(recorder.GetTemplates().DetachTemplate("RecordedContent"));
    OrvikTest::CRecordingSink sink;
    // With null given as placeholder name, TEMPLATE_INNER_CONTENT is just another element: nothing
    // pauses the replay, and no instance is returned.
    EXPECT_EQ(content->Instantiate(CNamedAttributes(), &sink), nullptr);
    EXPECT_EQ(sink.calls, (Strings{"begin ", "begin TEMPLATE_INNER_CONTENT", "end TEMPLATE_INNER_CONTENT", "end "}));
}

TEST_F(TemplateRecorder, CreatingATakenIdKeepsTheFirstTemplate) {
    // CreateDefinition takes the id as an argument of its own, and the second call below gets by
    // without an id among the attributes.
    m_recorder.CreateDefinition("T", MakeAttributes({{"id", "T"}}));
    RecordEmptyElement(m_recorder, "FIRST");
    m_recorder.EndDefinition();
    m_recorder.CreateDefinition("T", CNamedAttributes());
    // The taken id opens no node, so SECOND has nowhere to go, and EndDefinition can be called all
    // the same without disturbing the first template.
    EXPECT_EQ(m_recorder.GetNodeStackDepth(), 0);
    RecordEmptyElement(m_recorder, "SECOND");
    m_recorder.EndDefinition();
    EXPECT_EQ(Replay("T"), (Strings{"begin FIRST", "end FIRST"}));
}
