// Recorded template trees: the count of open instances, recursion behind a placeholder, deep
// bodies, and the node's stream format.
#include "Orvik/SkinEngine/TemplateNode.h"

#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/SkinEngine/ParserLimits.h"
#include "Orvik/SkinEngine/SkinReaderTestSupport.h"
#include "Orvik/SkinEngine/TemplateParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using Orvik::Containers::CNamedAttributes;
using Orvik::SkinEngine::CTemplateNode;
using Orvik::SkinEngine::CTemplateParser;
using Orvik::SkinEngine::IParsedTemplate;
using Orvik::SkinEngine::IParsedTemplateInstance;
using OrvikTest::MakeAttributes;
using OrvikTest::RecordEmptyElement;

namespace {

// Records small templates with CTemplateParser, replays them into a CRecordingSink and checks the
// sink's calls together with the template's instantiation depth. Instantiate replays the body up
// to the placeholder and returns an instance that holds the rest until Finish; a body without a
// placeholder is replayed whole and gives null. The depth covers running instantiations as well as
// paused instances, and the sink compares it with its limit to end a recursion. The last test
// reads a CTemplateNode directly from hand-made streams instead.
constexpr const char* kNodeTestPlaceholder = "TEMPLATE_INNER_CONTENT";

// Records `<TEMPLATE id=id>` placeholder `<after/></TEMPLATE>` with `after` the element behind it.
IParsedTemplate* RecordPlaceholderThen(CTemplateParser& recorder, const char* id, const char* after) {
    EXPECT_TRUE(recorder.StartDefinition(MakeAttributes({{"id", id}})));
    RecordEmptyElement(recorder, kNodeTestPlaceholder);
    RecordEmptyElement(recorder, after);
    recorder.EndDefinition();
    // The recorder's map still owns the template, so the tests use this pointer only while the
    // recorder is alive.
    return recorder.GetTemplates().FindTemplate(id);
}

// Records a chain of `depth` nested elements "N" with the placeholder innermost.
IParsedTemplate* RecordChain(CTemplateParser& recorder, int depth) {
    EXPECT_TRUE(recorder.StartDefinition(MakeAttributes({{"id", "Chain"}})));
    // Each level refers to the parameter $level$, so the replay also shows that substitution
    // reaches the innermost element.
    for (int level = 0; level < depth; ++level)
        recorder.RecordBeginElement("N", MakeAttributes({{"level", "$level$"}}));
    RecordEmptyElement(recorder, kNodeTestPlaceholder);
    for (int level = 0; level < depth; ++level)
        recorder.RecordEndElement("N");
    recorder.EndDefinition();
    return recorder.GetTemplates().FindTemplate("Chain");
}

} // namespace

TEST(TemplateInstances, APausedInstanceCountsUntilItFinishesOrIsDeleted) {
    CTemplateParser recorder("TEMPLATE", kNodeTestPlaceholder, nullptr);
    IParsedTemplate* paused = RecordPlaceholderThen(recorder, "T", "AFTER");
    OrvikTest::CRecordingSink sink;

    std::unique_ptr<IParsedTemplateInstance> instance(paused->Instantiate(CNamedAttributes(), &sink));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(paused->GetInstantiationDepth(), 1u);
    std::unique_ptr<IParsedTemplateInstance> second(paused->Instantiate(CNamedAttributes(), &sink));
    EXPECT_EQ(paused->GetInstantiationDepth(), 2u);
    EXPECT_TRUE(instance->Finish());
    EXPECT_EQ(paused->GetInstantiationDepth(), 1u);
    EXPECT_TRUE(instance->Finish()); // a finished instance no longer counts, however often it is finished
    instance.reset();
    // Deleting the finished instance must not count down again: the 1 left here belongs to
    // `second`, which is still paused.
    EXPECT_EQ(paused->GetInstantiationDepth(), 1u);
    second.reset(); // deleted while paused
    EXPECT_EQ(paused->GetInstantiationDepth(), 0u);
}

TEST(TemplateInstances, ATemplateWithoutPlaceholderCountsItsRunningInstantiations) {
    CTemplateParser recorder("TEMPLATE", kNodeTestPlaceholder, nullptr);
    ASSERT_TRUE(recorder.StartDefinition(MakeAttributes({{"id", "Self"}})));
    RecordEmptyElement(recorder, "Self");
    recorder.EndDefinition();
    // The sink instantiates Self again for each Self element it receives, until the depth it reads
    // is 3.
    OrvikTest::CRecordingSink sink(&recorder.GetTemplates(), 3);
    EXPECT_EQ(recorder.GetTemplates().FindTemplate("Self")->Instantiate(CNamedAttributes(), &sink), nullptr);
    // The direct Instantiate call already counts as 1 when the first inner Self begins. That
    // element and the next are instantiated inside it, giving 2 and 3, and at 3 the sink refuses.
    EXPECT_EQ(sink.depths, (std::vector<unsigned>{1, 2, 3}));
    EXPECT_EQ(recorder.GetTemplates().FindTemplate("Self")->GetInstantiationDepth(), 0u);
}

TEST(TemplateInstances, RecursionBehindThePlaceholderRaisesTheDepth) {
    // <TEMPLATE id="T"><TEMPLATE_INNER_CONTENT/><T/></TEMPLATE><T/>: every instance pauses at
    // once and instantiates T again in its Finish. Counting only running Instantiate calls would
    // show 1 at every level, and the parser's refusal would never come.
    CTemplateParser recorder("TEMPLATE", kNodeTestPlaceholder, nullptr);
    IParsedTemplate* recursive = RecordPlaceholderThen(recorder, "T", "T");
    constexpr unsigned kLimit = 6;
    OrvikTest::CRecordingSink sink(&recorder.GetTemplates(), kLimit);
    // Sent through the sink rather than instantiated directly, so the first depth noted is 0,
    // taken before any instance exists.
    sink.BeginElement("T", CNamedAttributes());
    EXPECT_EQ(recursive->GetInstantiationDepth(), 1u);
    // Finishes the outer instance, whose remaining body begins and ends the next T. That end
    // finishes the next instance in turn, so the whole recursion runs inside this one call.
    sink.EndElement("T");
    // Instances are made at depths 0 to 5, six in all; the seventh T meets depth 6, equal to
    // kLimit, and is the one refused.
    EXPECT_EQ(sink.depths, (std::vector<unsigned>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(std::count(sink.calls.begin(), sink.calls.end(), "refused T"), 1);
    EXPECT_EQ(recursive->GetInstantiationDepth(), 0u);
}

TEST(TemplateInstances, DeepBodiesReplayAndDieWithoutRecursion) {
    // The parser's deepest nesting, and one far beyond what a recursive walk could survive.
    for (const int depth : {Orvik::SkinEngine::kMaximumElementNesting, 50000}) {
        SCOPED_TRACE(depth);
        // Held by pointer so that the recorder, and the tree with it, can be destroyed at a chosen
        // point inside the loop.
        auto recorder = std::make_unique<CTemplateParser>("TEMPLATE", kNodeTestPlaceholder, nullptr);
        IParsedTemplate* chain = RecordChain(*recorder, depth);
        // Only elements with the recorder's own name, TEMPLATE, are counted as nesting, so the N
        // elements leave 0 at any depth.
        EXPECT_EQ(recorder->GetNestingCount(), 0);
        OrvikTest::CRecordingSink sink;
        std::unique_ptr<IParsedTemplateInstance> instance(chain->Instantiate(MakeAttributes({{"level", "7"}}), &sink));
        ASSERT_NE(instance, nullptr);
        // The placeholder is innermost, so all begins and no ends have arrived by now; Finish then
        // adds one end for each level.
        ASSERT_EQ(sink.calls.size(), static_cast<std::size_t>(depth));
        EXPECT_EQ(sink.calls.back(), "begin N level=7");
        EXPECT_TRUE(instance->Finish());
        EXPECT_EQ(sink.calls.size(), 2u * static_cast<std::size_t>(depth));
        EXPECT_EQ(sink.calls.back(), "end N");

        // A paused instance of the chain is deleted with its whole path open, then the tree.
        instance.reset(chain->Instantiate(CNamedAttributes(), &sink));
        instance.reset();
        recorder.reset();
    }
}

TEST(TemplateNodeStream, ReadingStopsAtTheFirstChildThatFails) {
    using Orvik::Serialization::IWriteDataStream;
    // Makes the writer of one well-formed child: a name, an empty attribute set and no children of
    // its own.
    const auto writeChild = [](const char* name) {
        return OrvikTest::TStreamWriter([name](IWriteDataStream& child) {
            child.WriteString("name", name);
            child.WriteObject("attributes", OrvikTest::TStreamWriter([](IWriteDataStream& attributes) {
                                  return attributes.WriteInt("count", 0);
                              }));
            return child.WriteInt("childrenCount", 0);
        });
    };
    const struct {
        const char* label;
        int count;
        std::vector<const char*> children; // stored as child0, child1, ...; null leaves a gap
        bool withName;
        bool result;
        // Children read before a failure stay in the node, so this can be above 0 although
        // `result` is false.
        int childrenRead;
    } kCases[] = {
        {"complete", 2, {"A", "B"}, true, true, 2},      {"absurd count", 2147483647, {"A", "B"}, true, false, 2},
        {"gap", 3, {"A", nullptr, "C"}, true, false, 1}, {"negative count", -4, {"A"}, true, false, 0},
        {"no name", 1, {"A"}, false, false, 0},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.label);
        Orvik::Serialization::CMemDataObject stream;
        if (testCase.withName)
            stream.WriteString("name", "P");
        stream.WriteObject("attributes", OrvikTest::TStreamWriter([](IWriteDataStream& attributes) {
                               return attributes.WriteInt("count", 0);
                           }));
        // The count is written independently of the children stored. With 2147483647 and two
        // children, reading takes child0 and child1 and ends at the missing child2; with the gap
        // it ends at child1, so C is not reached.
        stream.WriteInt("childrenCount", testCase.count);
        for (std::size_t index = 0; index < testCase.children.size(); ++index)
            if (testCase.children[index] != nullptr)
                stream.WriteObject(("child" + std::to_string(index)).c_str(), writeChild(testCase.children[index]));
        CTemplateNode node;
        // Without a name the read fails before the children, so child A is not read although it is
        // in the stream.
        EXPECT_EQ(node.DeSerialize(stream), testCase.result);
        EXPECT_EQ(node.GetChildrenCount(), testCase.childrenRead);
        if (testCase.childrenRead > 0) {
            EXPECT_STREQ(node.GetChild(0)->GetName(), "A");
        }
    }
}
