// The model state: what a capture holds and in which order, its written form and reading it back,
// restores by id with counts before values and defaults for what a state does not name, and
// states that are damaged, old or hostile.
#include "Orvik/DataModel/Objects/CaptureSurface.h"
#include "Orvik/Serialization/XmlDataObject.h"
#include "Orvik/SkinEngine/Model/ModelFactoryTestSupport.h"

#include <string>
#include <vector>

using Orvik::SkinEngine::CSkinModel;
using OrvikTest::CModelFactoryFixture;

namespace {

// Everything here is persistent except "plain", so with two items a capture holds three params:
// "volume", "list1[0].gain" and "list1[1].gain". The defaults (volume 2, gain 1) and max_count 8
// are the numbers the tests below rely on.
const char* const kStateTestModel =
    "<PARAM id=\"volume\" max=\"10\" default=\"2\" persistent=\"true\"/>"
    "<PARAM id=\"plain\" max=\"10\" default=\"1\"/>"
    "<STRING id=\"title\" default=\"untitled\" persistent=\"true\"/>"
    "<CURVE id=\"shape\" persistent=\"true\"/>"
    "<COLLECTION id=\"list1\" count=\"2\" max_count=\"8\" persistent=\"true\">"
    "<PARAM id=\"$item_id$.gain\" max=\"10\" default=\"1\" persistent=\"true\"/></COLLECTION>";

// Names come out in the order counts, params, curves, strings, so comparing two results checks
// order as well as content. Surfaces are left out and values are not compared; a test that needs
// them checks them itself.
std::vector<std::string> StateNames(const CSkinModel::CState& state) {
    std::vector<std::string> names;
    for (const auto& entry : state.counts)
        names.push_back(entry.name.GetText());
    for (const auto& entry : state.params)
        names.push_back(entry.name.GetText());
    for (const auto& entry : state.curves)
        names.push_back(entry.name.GetText());
    for (const auto& entry : state.strings)
        names.push_back(entry.name.GetText());
    return names;
}

// Writes the object under `key` into a new document and returns the whole text, root element
// included. The expectations do not stop the function, so after a failed write or save it still
// returns whatever text there is.
std::string StateText(const Orvik::Serialization::ISerialize& object, const char* key) {
    Orvik::Serialization::CXmlDataObject document("ROOT");
    EXPECT_TRUE(document.WriteObject(key, object));
    char* text = nullptr;
    EXPECT_TRUE(document.SaveToText(text));
    // The buffer is the caller's to release with delete[], so it is copied first. A null pointer
    // gives an empty string, and delete[] on null does nothing.
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

// Reads the object "s" of a document's text into `state`.
bool ReadStateText(const std::string& text, Orvik::Serialization::IDeSerialize& state) {
    Orvik::Serialization::CXmlDataObject document("ROOT");
    // False means either that the text did not parse or that the object could not be read whole.
    // In the second case `state` may still hold the entries that were read.
    if (!document.LoadFromText(text.c_str(), static_cast<int>(text.size())))
        return false;
    return document.ReadObject("s", state);
}

// The document's root read as a whole by the object (a model reads its "state" from there).
bool ReadDocumentText(const std::string& text, Orvik::Serialization::IDeSerialize& object) {
    Orvik::Serialization::CXmlDataObject document("ROOT");
    // The && keeps the object from reading a document that did not load.
    return document.LoadFromText(text.c_str(), static_cast<int>(text.size())) && object.DeSerialize(document);
}

// A document whose object "s" holds `content`.
std::string StateDocument(const std::string& content) { return "<ROOT><s>" + content + "</s></ROOT>"; }

// `count` is written as given and is not derived from `entries`, so a test can claim more entries
// than it supplies, or a negative number of them.
std::string ParamList(int count, const std::string& entries) {
    return "<paramStates><paramCount>" + std::to_string(count) + "</paramCount>" + entries + "</paramStates>";
}

// EmptyList("curveStates", "curve") gives <curveStates><curveCount>0</curveCount></curveStates>.
// The key and the prefix are separate because the list and its count element have different names.
std::string EmptyList(const std::string& key, const std::string& prefix) {
    return "<" + key + "><" + prefix + "Count>0</" + prefix + "Count></" + key + ">";
}

// Covers the lists a state needs besides params and collection counts. Those two are added by the
// caller, which lets a case leave out or damage just one of them.
std::string OtherEmptyLists() {
    return EmptyList("curveStates", "curve") + EmptyList("surfaceStates", "surface") +
           EmptyList("stringStates", "string");
}

// A version 2 state without params whose one curve entry holds `value`, and empty other lists.
std::string WithOneCurve(const std::string& value) {
    // `value` goes in unescaped as the inside of the value element, so the caller passes markup.
    // Collection counts are not included and must be appended.
    return "<version>2</version>" + ParamList(0, "") +
           "<curveStates><curveCount>1</curveCount><curve0><name>shape</name><value>" + value +
           "</value></curve0></curveStates>" + EmptyList("surfaceStates", "surface") +
           EmptyList("stringStates", "string");
}

} // namespace

TEST(SkinModelState, ACaptureHoldsCountsFirstAndReadsBackTheSame) {
    CModelFactoryFixture fixture;
    ASSERT_TRUE(fixture.ReadExposingAll(kStateTestModel)) << testing::PrintToString(fixture.Problems());
    // 7 differs from the default of 2, so finding it again at the end proves that the captured
    // value travelled through the text.
    fixture.Param("volume")->SetValue(7.0f);
    CSkinModel::CState state;
    fixture.model.CaptureState(state);
    const std::vector<std::string> names = StateNames(state);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ("list1.count", names.front());
    EXPECT_EQ(2, state.counts.front().value);
    // "volume" and the gains of the two items; "plain" is not persistent and must not appear.
    EXPECT_EQ(3U, state.params.size()) << testing::PrintToString(names);
    EXPECT_EQ(1U, state.curves.size());
    EXPECT_EQ(1U, state.strings.size());
    const std::string text = StateText(state, "s");
    // The version has to be the first thing inside the object, and a list without entries is still
    // written with a count of 0. Reading depends on that, since a missing list makes a read fail.
    EXPECT_NE(std::string::npos, text.find("<s><version>2</version>"));
    EXPECT_NE(std::string::npos, text.find("<surfaceStates><surfaceCount>0</surfaceCount></surfaceStates>"));
    CSkinModel::CState back;
    ASSERT_TRUE(ReadStateText(text, back));
    EXPECT_EQ(names, StateNames(back));
    // The first param is "volume", which the model text declares before the collection.
    EXPECT_EQ(7.0f, back.params.front().value);
}

TEST(SkinModelState, ARestoreSetsCountsBeforeValuesAndDefaultsWhatItDoesNotName) {
    CModelFactoryFixture fixture;
    ASSERT_TRUE(fixture.ReadExposingAll(kStateTestModel));
    // Raising the count to 3 creates item 2, so "list1[2].gain" can only be looked up after this
    // line.
    fixture.Param("list1.count")->SetValue(3.0f);
    fixture.Param("list1[2].gain")->SetValue(7.0f);
    fixture.Param("volume")->SetValue(5.0f);
    CSkinModel::CState state;
    fixture.model.CaptureState(state);
    // Shrinking to one item removes "list1[2].gain". The restore can set its 7 only if it first
    // puts the count back to 3 and so creates the item again.
    fixture.Param("list1.count")->SetValue(1.0f);
    fixture.Param("volume")->SetValue(9.0f);
    // The restore is expected to leave the model enabled even though it was disabled before.
    fixture.model.SetEnabled(false);
    fixture.model.RestoreState(state);
    ASSERT_NE(nullptr, fixture.Param("list1[2].gain")) << "the item came back before its value";
    EXPECT_EQ(7.0f, fixture.Param("list1[2].gain")->GetValue());
    EXPECT_EQ(5.0f, fixture.Param("volume")->GetValue());
    EXPECT_TRUE(fixture.model.IsEnabled());
    // An empty state: defaults for params and strings, counts left alone.
    fixture.Object<Orvik::SkinEngine::IString>("title")->SetValue("mine");
    // "volume" falls back to 2 and "title" to "untitled". The count stays at 3, so item 2 still
    // exists and its gain goes from 7 to its default of 1.
    fixture.model.RestoreState(CSkinModel::CState());
    EXPECT_EQ(2.0f, fixture.Param("volume")->GetValue());
    EXPECT_STREQ("untitled", fixture.Object<Orvik::SkinEngine::IString>("title")->GetValue());
    EXPECT_EQ(3.0f, fixture.Param("list1.count")->GetValue());
    EXPECT_EQ(1.0f, fixture.Param("list1[2].gain")->GetValue());
}

TEST(SkinModelState, DamagedOldAndHostileStatesReadWhatTheyCanAndFail) {
    const std::string goodParam = "<param0><name>volume</name><value>3</value></param0>";
    const std::string secondParam = "<param1><name>list1[0].gain</name><value>4</value></param1>";
    const std::string counts = "<collectionCountStates><collectionCount>1</collectionCount><collection0><name>"
                               "list1.count</name><value>5</value></collection0></collectionCountStates>";
    // `read` is the expected result of the read, while `params` and `counts` are the entries
    // expected in the state afterwards. They are checked for failed reads too, because entries
    // read before or after the damage are kept.
    struct SStateCase {
        const char* what;
        std::string content;
        bool read;
        std::size_t params;
        std::size_t counts;
    };
    // Counts are read from version 2 on, 99 included; version 1 or no version ignores them without
    // failing. A broken list ends at its first bad entry: of the four params claimed, param2 has
    // no value, so two are kept, yet the counts that follow are still read. A claim of 2147483647
    // entries with none present must stop at the first missing one instead of looping or
    // allocating by the number. A negative count reads as an empty list and succeeds.
    const SStateCase cases[] = {
        {"version 2", "<version>2</version>" + ParamList(1, goodParam) + OtherEmptyLists() + counts, true, 1, 1},
        {"version 1 keeps no counts", "<version>1</version>" + ParamList(1, goodParam) + OtherEmptyLists() + counts,
         true, 1, 0},
        {"no version", ParamList(1, goodParam) + OtherEmptyLists() + counts, true, 1, 0},
        {"version 99", "<version>99</version>" + ParamList(1, goodParam) + OtherEmptyLists() + counts, true, 1, 1},
        {"third entry fails",
         "<version>2</version>" +
             ParamList(4, goodParam + secondParam + "<param2><name>x</name></param2>" + goodParam) + OtherEmptyLists() +
             counts,
         false, 2, 1},
        {"a huge count without entries",
         "<version>2</version>" + ParamList(2147483647, "") + OtherEmptyLists() + counts, false, 0, 1},
        {"a negative count", "<version>2</version>" + ParamList(-5, goodParam) + OtherEmptyLists() + counts, true, 0,
         1},
        {"a missing list", "<version>2</version>" + OtherEmptyLists() + counts, false, 0, 1},
        {"a curve of no function", WithOneCurve("<isNull>1</isNull>") + counts, false, 0, 1},
        {"a curve of an unknown type",
         WithOneCurve("<isNull>0</isNull><type>{00000000-0000-0000-0000-000000000000}</type><content/>") + counts,
         false, 0, 1},
        {"garbage", "<version>x</version><paramStates>y</paramStates>", false, 0, 0},
    };
    for (const SStateCase& test : cases) {
        // A new state for each case, so entries kept by a failed read cannot leak into the next
        // one.
        CSkinModel::CState state;
        EXPECT_EQ(test.read, ReadStateText(StateDocument(test.content), state)) << test.what;
        EXPECT_EQ(test.params, state.params.size()) << test.what;
        EXPECT_EQ(test.counts, state.counts.size()) << test.what;
        // Holds for the two curve cases as well: an entry whose function is null or of an unknown
        // type is dropped, not kept without a function.
        EXPECT_TRUE(state.curves.empty()) << test.what;
    }
}

TEST(SkinModelState, AModelRestoresOnlyAWholeStateAndKeepsCountsInRange) {
    CModelFactoryFixture fixture;
    ASSERT_TRUE(fixture.ReadExposingAll(kStateTestModel));
    fixture.Param("volume")->SetValue(6.0f);
    // Two params are claimed and one is present, so the read fails after "volume" = 3 was already
    // read. The model must still show 6 afterwards, which means that it applies nothing from a
    // state that did not read whole.
    const std::string failing = "<ROOT><state><version>2</version>" +
                                ParamList(2, "<param0><name>volume</name><value>3</value></param0>") +
                                OtherEmptyLists() + "</state></ROOT>";
    EXPECT_FALSE(ReadDocumentText(failing, fixture.model));
    // A document without a "state" object is a failure too and leaves the model as it was.
    EXPECT_FALSE(ReadDocumentText("<ROOT><other/></ROOT>", fixture.model));
    EXPECT_EQ(6.0f, fixture.Param("volume")->GetValue());
    // The collection allows 0 to 8 items, so the two huge numbers end at 8, -5 ends at 0, and 3 is
    // taken as it is. The last row also leaves the count of 3 that the second model is expected to
    // receive below.
    const std::pair<const char*, float> hostileCounts[] = {
        {"1000000000", 8.0f}, {"-5", 0.0f}, {"2147483647", 8.0f}, {"3", 3.0f}};
    for (const auto& [value, expected] : hostileCounts) {
        // The second entry, ".count", has nothing before its suffix and matches no collection of
        // the model. It must be passed over without making the read fail.
        const std::string state =
            "<ROOT><state><version>2</version>" + ParamList(0, "") + OtherEmptyLists() +
            "<collectionCountStates><collectionCount>2</collectionCount><collection0><name>list1.count</name><value>" +
            value +
            "</value></collection0><collection1><name>.count</name><value>1</value></collection1>"
            "</collectionCountStates></state></ROOT>";
        EXPECT_TRUE(ReadDocumentText(state, fixture.model)) << value;
        EXPECT_EQ(expected, fixture.Param("list1.count")->GetValue()) << value;
    }
    // The model's own form reads back into another model with the same ids.
    Orvik::Serialization::CXmlDataObject document("ROOT");
    fixture.Param("volume")->SetValue(4.0f);
    ASSERT_TRUE(fixture.model.Serialize(document));
    CModelFactoryFixture other;
    ASSERT_TRUE(other.ReadExposingAll(kStateTestModel));
    // The other model starts with volume 2 and two items, so the 4 and the 3 checked next can only
    // come from the document.
    EXPECT_TRUE(other.model.DeSerialize(document));
    EXPECT_EQ(4.0f, other.Param("volume")->GetValue());
    EXPECT_EQ(3.0f, other.Param("list1.count")->GetValue());
}

TEST(SkinModelState, ARestoreThatShrinksACollectionLeavesNoLinkIntoTheGoneItems) {
    CModelFactoryFixture fixture;
    ASSERT_TRUE(
        fixture.ReadExposingAll(std::string(kStateTestModel) +
                                "<PARAM id=\"out\" max=\"10\"/><PARAM_LINK from=\"list1[1].gain\" to=\"out\"/>"));
    CSkinModel::CState state;
    fixture.model.CaptureState(state);
    // Only the count is edited; the state still names "list1[1].gain". The restore therefore meets
    // a value whose item it has just removed and has to skip it.
    state.counts.front().value = 1;
    fixture.model.RestoreState(state); // item 1 goes in the middle of the restore
    EXPECT_EQ(nullptr, fixture.Param("list1[1].gain"));
    // "out" is not persistent, so the 3 set here is not touched by a restore. It would change only
    // if something were still driving it through the link.
    fixture.Param("out")->SetValue(3.0f);
    fixture.Param("list1[0].gain")->SetValue(5.0f);
    EXPECT_EQ(3.0f, fixture.Param("out")->GetValue());
    // The item comes back under the same id, but the link was made to the earlier param object.
    // Setting the new gain to 6 must leave "out" at 3.
    state.counts.front().value = 2;
    fixture.model.RestoreState(state);
    ASSERT_NE(nullptr, fixture.Param("list1[1].gain"));
    fixture.Param("list1[1].gain")->SetValue(6.0f);
    EXPECT_EQ(3.0f, fixture.Param("out")->GetValue()) << "a disconnected link stays disconnected";
}

// A writable surface (as a proxy from another model presents one) is captured with its function,
// written, read back and restored.
TEST(SkinModelState, ASurfaceEntryComesBackThroughTheWrittenState) {
    Orvik::DataModel::Objects::CCaptureSurface grid; // outlives the model that borrows it
    CModelFactoryFixture fixture;
    ASSERT_TRUE(
        fixture.ReadExposingAll(std::string(kStateTestModel) + "<FORMULA_SURFACE id=\"product\" formula=\"x*y\"/>"));
    auto* gridObject = new Orvik::Runtime::CDynamicObject();
    // Both interfaces lead to the same grid, so the object can be read through one and written
    // through the other.
    Orvik::SkinEngine::AddInterfaceOf<Orvik::SkinEngine::ISurface>(*gridObject, &grid);
    Orvik::SkinEngine::AddInterfaceOf<Orvik::SkinEngine::IConstSurface>(*gridObject, &grid);
    // The dictionary takes over the dynamic object, which is why the test never deletes it. The
    // grid behind it stays a local of the test.
    ASSERT_TRUE(fixture.model.GetObjects()->AddObject("grid", gridObject,
                                                      Orvik::Core::TOwnership<Orvik::Runtime::IDynamicObject>::kOwned));
    ASSERT_TRUE(fixture.model.MakePersistent("grid", false));
    // Gives the grid the function of the formula surface, so there is something recognisable to
    // capture. One sample at (2, 3) then stands for the whole function in the comparisons.
    grid.SetValue(fixture.Object<Orvik::SkinEngine::IConstSurface>("product")->GetValue());
    const float captured = grid.GetValue().GetValue(2.0f, 3.0f);

    CSkinModel::CState state;
    fixture.model.CaptureState(state);
    ASSERT_EQ(1U, state.surfaces.size());
    EXPECT_STREQ("grid", state.surfaces.front().name.GetText());
    const std::string text = StateText(state, "s");
    EXPECT_NE(std::string::npos, text.find("<surfaceCount>1</surfaceCount>"));
    // Replaces the function with that of a new surface. The assertion that follows makes sure the
    // sample really changed, as otherwise the last check would pass without any restore.
    grid.SetValue(Orvik::DataModel::Objects::CCaptureSurface().GetValue());
    ASSERT_NE(captured, grid.GetValue().GetValue(2.0f, 3.0f));
    CSkinModel::CState back;
    ASSERT_TRUE(ReadStateText(text, back));
    ASSERT_EQ(1U, back.surfaces.size());
    fixture.model.RestoreState(back);
    EXPECT_EQ(captured, grid.GetValue().GetValue(2.0f, 3.0f));
}

// A 10 MB string is read whole, restored, captured again and written back unchanged.
TEST(SkinModelState, ATenMegabyteStringIsReadAndKept) {
    CModelFactoryFixture fixture;
    ASSERT_TRUE(fixture.ReadExposingAll(kStateTestModel));
    std::string huge(10 * 1024 * 1024, 'w');
    // Five characters are replaced by the five of the entity, so the size stays the same. When
    // read, they become a single '&', which makes the expected string four characters shorter:
    // 10485760 - 4 = 10485756. Text before the middle is unaffected, so the '&' sits at the same
    // index in both strings.
    huge.replace(huge.size() / 2, 5, "&amp;");
    std::string expected(10 * 1024 * 1024 - 4, 'w');
    expected[huge.size() / 2] = '&';
    const std::string text =
        StateDocument("<version>2</version>" + ParamList(0, "") + EmptyList("curveStates", "curve") +
                      EmptyList("surfaceStates", "surface") +
                      "<stringStates><stringCount>1</stringCount><string0><name>title</name>"
                      "<value>" +
                      huge + "</value></string0></stringStates>" + EmptyList("collectionCountStates", "collection"));
    CSkinModel::CState state;
    ASSERT_TRUE(ReadStateText(text, state));
    ASSERT_EQ(1U, state.strings.size());
    EXPECT_EQ(expected.size(), std::string(state.strings.front().value.GetText()).size());
    fixture.model.RestoreState(state);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both ten-megabyte strings.
    EXPECT_TRUE(expected == fixture.Object<Orvik::SkinEngine::IString>("title")->GetValue());
    CSkinModel::CState again;
    fixture.model.CaptureState(again);
    CSkinModel::CState back;
    // Writing has to escape the '&' again, or the text would not read back to the same string.
    ASSERT_TRUE(ReadStateText(StateText(again, "s"), back));
    ASSERT_EQ(1U, back.strings.size());
    EXPECT_TRUE(expected == back.strings.front().value.GetText());
}
