// The object elements of the model reader (PARAM, CURVE, STRING), the description reader they
// share, malformed model files, and whole model files read through both drivers and a skin.
#include "Orvik/SkinEngine/Model/ModelFactoryTestSupport.h"

#include <algorithm>
#include <memory>

using Orvik::DataModel::Objects::CParamInfo;
using Orvik::SkinEngine::CSkinModelFactory;
using OrvikTest::CModelFactoryFixture;
using OrvikTest::MakeAttributes;

namespace {

using ObjectsStrings = std::vector<std::string>;

// Building a std::string from a null pointer is undefined, so null becomes "". As a result the
// checks that use this helper do not tell an absent text from an empty one.
std::string ObjectsText(const char* text) { return text != nullptr ? text : ""; }

// Returns the converter's text as a string. The converter allocates the buffer, so it is copied
// and then freed here with delete[].
std::string ObjectsValueText(const Orvik::DataModel::Objects::IConstParamInfo& info, float value) {
    char* text = nullptr;
    info.GetValueToText().ValueToText(value, &text);
    std::string result = ObjectsText(text);
    delete[] text;
    return result;
}

// Copies the ids out of the dictionary and sorts them, so that the expected lists do not depend on
// the order in which the dictionary walks its objects. Those lists therefore have to be written in
// sorted order too.
ObjectsStrings SortedIds(const Orvik::SkinEngine::ISkinDynamicObjectsDictionary& dictionary) {
    // The caller owns the iterator the dictionary creates; the unique_ptr deletes it.
    std::unique_ptr<Orvik::Containers::IConstValueIterator<const char*>> ids(dictionary.CreateIdsIterator());
    ObjectsStrings sorted;
    for (ids->First(); !ids->IsDone(); ids->Next())
        sorted.emplace_back(ids->GetCurrent());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// One row of the table below: the attributes as they would stand in the element, then the type and
// the three numbers the description should end up with.
struct SInfoCase {
    std::vector<std::pair<const char*, const char*>> attributes;
    int type;
    float min;
    float max;
    float defaultValue;
};

} // namespace

TEST(ModelFactoryObjects, ParamDescriptionsFromAttributes) {
    // A boolean gets a max of 1 unless one is given. Text after a number is ignored, so "3kHz"
    // reads as 3, and a min of 3 above a max of 1.5 is neither swapped nor refused. "abc", "nan",
    // "inf" and 1e39, which is beyond a float, leave the 0 that was there, and a readable default
    // beside them is still taken.
    const SInfoCase cases[] = {
        {{}, 2, 0.0f, 0.0f, 0.0f},
        {{{"type", "boolean"}}, 0, 0.0f, 1.0f, 0.0f},
        {{{"type", "boolean"}, {"max", "5"}}, 0, 0.0f, 5.0f, 0.0f},
        {{{"type", "integer"}, {"min", "-3"}, {"max", "3"}, {"default", "1"}}, 1, -3.0f, 3.0f, 1.0f},
        {{{"type", "enumeration"}}, 1, 0.0f, 0.0f, 0.0f},
        {{{"type", "float"}, {"min", "3kHz"}, {"max", "1.5dB"}}, 2, 3.0f, 1.5f, 0.0f},
        {{{"type", "real"}, {"min", "abc"}, {"max", "nan"}, {"default", "inf"}}, 2, 0.0f, 0.0f, 0.0f},
        {{{"min", "1e39"}, {"max", "-1e39"}, {"default", "12"}}, 2, 0.0f, 0.0f, 12.0f},
        {{{"x_type", "boolean"}, {"max", "7"}}, 2, 0.0f, 7.0f, 0.0f}, // another prefix's attribute
    };
    for (const SInfoCase& item : cases) {
        CModelFactoryFixture fixture;
        // A new description for each row, because the reader keeps old numbers where an attribute
        // is absent or unreadable, and values would otherwise carry over from the row before.
        CParamInfo info;
        Orvik::Containers::CNamedAttributes attributes;
        for (const auto& [name, value] : item.attributes)
            attributes.SetAttribute(name, value);
        // With a null prefix the plain attribute names are read, which is why "x_type" in the last
        // row has no effect and the type stays 2.
        EXPECT_TRUE(fixture.factory.ReadParamInfoAttributes(info, attributes, nullptr));
        const std::string label = ::testing::PrintToString(item.attributes);
        EXPECT_EQ(info.GetType(), item.type) << label;
        EXPECT_EQ(info.GetMin(), item.min) << label;
        EXPECT_EQ(info.GetMax(), item.max) << label;
        EXPECT_EQ(info.GetDefault(), item.defaultValue) << label;
        // Unreadable numbers are passed over without a message.
        EXPECT_TRUE(fixture.Messages().empty()) << label;
    }
}

TEST(ModelFactoryObjects, AbsentTextsAndNumbersKeepOrClearWhatWasThere) {
    CModelFactoryFixture fixture;
    // Every field starts out filled, so that a value which was kept can be told from one which was
    // cleared.
    CParamInfo info(2, 2.0f, 9.0f, 4.0f, "old", "dB", "note");
    EXPECT_TRUE(
        fixture.factory.ReadParamInfoAttributes(info, MakeAttributes({{"x_min", "abc"}, {"x_unit", "Hz"}}), "x_"));
    // Numbers keep their old value both when the attribute is unreadable, as "x_min" is here, and
    // when it is absent, as the max and the default are.
    EXPECT_EQ(info.GetMin(), 2.0f);
    EXPECT_EQ(info.GetMax(), 9.0f);
    EXPECT_EQ(info.GetDefault(), 4.0f);
    EXPECT_EQ(ObjectsText(info.GetUnit()), "Hz");
    // Texts behave the other way round: an absent name or comment clears the old one.
    EXPECT_EQ(ObjectsText(info.GetName()), "");
    EXPECT_EQ(ObjectsText(info.GetComment()), "");
}

TEST(ModelFactoryObjects, EnumerationsSpanTheirValuesAndGetAStringOfTexts) {
    struct SEnumCase {
        const char* element;
        const char* id;
        const char* max;
        const char* enumName;
        float expectedMax;
        bool warned;
    };
    // Three values starting at a min of 1 span 1 to 3, so the max is 1 + 3 - 1 = 3. A given max of
    // 5 is replaced by 3 with a warning, while a given max of 3 agrees and stays silent. For the
    // curve, the id, the axis prefix and the suffix are joined with nothing between them:
    // "bandx_.enum_values".
    const SEnumCase cases[] = {
        {"PARAM", "mode", nullptr, "mode.enum_values", 3.0f, false},
        {"PARAM", "mode", "5", "mode.enum_values", 3.0f, true},
        {"PARAM", "mode", "3", "mode.enum_values", 3.0f, false},
        {"CURVE", "band", nullptr, "bandx_.enum_values", 3.0f, false},
    };
    for (const SEnumCase& item : cases) {
        CModelFactoryFixture fixture;
        const bool curve = std::string(item.element) == "CURVE";
        // A curve describes its axes with prefixed attributes, so the same body is written with
        // "x_" for a curve and without a prefix for a parameter.
        const std::string prefix = curve ? "x_" : "";
        std::string body = std::string("<") + item.element + " id=\"" + item.id + "\" " + prefix +
                           "type=\"enumeration\" " + prefix + "enum_values=\"a;b;c\" " + prefix + "min=\"1\"";
        if (item.max != nullptr)
            body += " " + prefix + "max=\"" + item.max + "\"";
        body += "/>";
        const std::string file = fixture.WriteModel(body);
        // Nothing in the file refers to the element, so a parse alone would not build it. The
        // pre-parse over the same file comes first and makes it count.
        ASSERT_TRUE(fixture.factory.PreParse(file.c_str()));
        ASSERT_TRUE(fixture.factory.Parse(file.c_str())) << body;
        EXPECT_EQ(fixture.MessagesWith("enumeration list").size(), item.warned ? 1u : 0u) << body;
        Orvik::Runtime::IDynamicObject* object = fixture.model.GetObjects()->GetObject(item.id);
        ASSERT_NE(object, nullptr);
        // Points at the x axis of the curve or at the parameter's own description, so that both
        // kinds share the checks below.
        const Orvik::DataModel::Objects::IConstParamInfo* info = nullptr;
        if (curve)
            info = &Orvik::SkinEngine::GetInterfaceOf<Orvik::SkinEngine::IConstCurve>(*object)->GetInfo().GetXInfo();
        else
            info = &Orvik::SkinEngine::GetInterfaceOf<Orvik::SkinEngine::IConstParam>(*object)->GetInfo();
        EXPECT_EQ(info->GetType(), 1);
        EXPECT_EQ(info->GetMin(), 1.0f);
        EXPECT_EQ(info->GetMax(), item.expectedMax) << body;
        // The first text belongs to the min and not to zero, so 1 gives "a" and 3 gives "c".
        EXPECT_EQ(ObjectsValueText(*info, 1.0f), "a");
        EXPECT_EQ(ObjectsValueText(*info, 2.0f), "b");
        EXPECT_EQ(ObjectsValueText(*info, 3.0f), "c");
        // The list itself is kept in the model as a separate string object, whole and still with
        // its separators.
        Orvik::Runtime::IDynamicObject* texts = fixture.model.GetObjects()->GetObject(item.enumName);
        ASSERT_NE(texts, nullptr) << item.enumName;
        const auto* string = Orvik::SkinEngine::GetInterfaceOf<Orvik::SkinEngine::IString>(*texts);
        ASSERT_NE(string, nullptr);
        EXPECT_STREQ(string->GetValue(), "a;b;c");
        EXPECT_STREQ(string->GetInfo().GetName(), "Enum Values");
    }
}

// The two halves of an enumeration, each without the other: a list without the type is ignored,
// and the type without a list leaves the range alone.
TEST(ModelFactoryObjects, EnumValuesNeedTheEnumerationTypeAndTheTypeWorksWithout) {
    CModelFactoryFixture fixture;
    fixture.model.GetExposure()->Expose("*");
    EXPECT_TRUE(fixture.factory.OnParam(MakeAttributes({{"id", "p"}, {"enum_values", "a;b"}, {"max", "9"}})));
    EXPECT_TRUE(fixture.factory.OnParam(MakeAttributes({{"id", "q"}, {"type", "enumeration"}, {"max", "4"}})));
    EXPECT_FALSE(fixture.Has("p.enum_values"));
    EXPECT_FALSE(fixture.Has("q.enum_values"));
    // The given max stays; with the list in use it would have become 1, for two values counted
    // from 0.
    EXPECT_EQ(fixture.Param("p")->GetInfo().GetMax(), 9.0f);
    EXPECT_EQ(fixture.Param("q")->GetInfo().GetType(), 1);
    EXPECT_EQ(ObjectsValueText(fixture.Param("q")->GetInfo(), 2.0f), "2.00"); // the converter it was made with
    EXPECT_TRUE(fixture.Problems().empty());
}

// The value a parameter starts with is its default forced into the range, while the description
// keeps the numbers as they were written.
TEST(ModelFactoryObjects, ParamsTakeTheirDefaultClampedIntoTheRange) {
    CModelFactoryFixture fixture;
    fixture.model.GetExposure()->Expose("*");
    EXPECT_TRUE(fixture.factory.OnParam(MakeAttributes({{"id", "bare"}})));
    EXPECT_TRUE(fixture.factory.OnParam(
        MakeAttributes({{"id", "high"}, {"min", "0"}, {"max", "10"}, {"default", "20"}, {"unit", "dB"}})));
    // No default is given, so it is 0. That is raised to the min of 5 and then cut to the max of
    // 1, so the upper bound is applied last.
    EXPECT_TRUE(fixture.factory.OnParam(MakeAttributes({{"id", "inverted"}, {"min", "5"}, {"max", "1"}})));
    const Orvik::SkinEngine::IParam& bare = *fixture.Param("bare");
    EXPECT_EQ(bare.GetInfo().GetType(), 2);
    EXPECT_EQ(bare.GetInfo().GetMax(), 0.0f);
    EXPECT_EQ(bare.GetValue(), 0.0f);
    // The default of 20 is kept in the description although the max is 10; the limit shows in the
    // value alone.
    EXPECT_EQ(fixture.Param("high")->GetInfo().GetDefault(), 20.0f);
    EXPECT_EQ(fixture.Param("high")->GetValue(), 10.0f);
    EXPECT_EQ(fixture.Param("inverted")->GetValue(), 1.0f);
}

TEST(ModelFactoryObjects, CurvesStartConstantAndNameOnlyTheirAxes) {
    CModelFactoryFixture fixture;
    fixture.model.GetExposure()->Expose("*");
    EXPECT_TRUE(fixture.factory.OnCurve(MakeAttributes(
        {{"id", "c"}, {"y_default", "0.5"}, {"y_max", "1"}, {"name", "Curve"}, {"comment", "c"}, {"x_name", "Freq"}})));
    Orvik::Runtime::IDynamicObject* object = fixture.model.GetObjects()->GetObject("c");
    ASSERT_NE(object, nullptr);
    const auto* curve = Orvik::SkinEngine::GetInterfaceOf<Orvik::SkinEngine::IConstCurve>(*object);
    // With y_default as 0.5 the curve gives the same y at a negative x, at zero and at a positive
    // x.
    for (double x : {-100.0, 0.0, 3.0})
        EXPECT_EQ(curve->GetValue().GetValue(x), 0.5);
    // The plain "name" and "comment" of the element are dropped for a curve; only a name with an
    // axis prefix reaches a description.
    EXPECT_EQ(ObjectsText(curve->GetInfo().GetName()), "");
    EXPECT_EQ(ObjectsText(curve->GetInfo().GetComment()), "");
    EXPECT_EQ(ObjectsText(curve->GetInfo().GetXInfo().GetName()), "Freq");
    // The pattern "*" matches derived ids too, so the description of the x axis is built as an
    // object of its own.
    EXPECT_TRUE(fixture.Has("c.x_info"));
}

TEST(ModelFactoryObjects, FailedAddsFailParamsAndCurvesButNotStrings) {
    CModelFactoryFixture fixture;
    fixture.model.GetExposure()->Expose("*");
    CSkinModelFactory& factory = fixture.factory;
    // Takes the id first, so that each of the three elements after it is refused by the
    // dictionary.
    ASSERT_TRUE(factory.OnString(MakeAttributes({{"id", "taken"}})));
    EXPECT_FALSE(factory.OnParam(MakeAttributes({{"id", "taken"}, {"persistent", "true"}})));
    EXPECT_FALSE(factory.OnCurve(MakeAttributes({{"id", "taken"}, {"exposed", "true"}})));
    // The refusal is reported as for the others, but a string does not pass it on in its result.
    EXPECT_TRUE(factory.OnString(MakeAttributes({{"id", "taken"}, {"default", "x"}})));
    EXPECT_EQ(fixture.MessagesWith("already exists").size(), 3u);
    // The persistent and exposed marks are applied in the link phase, so the dictionaries checked
    // below are filled here. The result is true because the marks that cannot be met only warn.
    EXPECT_TRUE(factory.OnModelEnd());
    // The curve still marked its id as exposed; the param, which stopped at its add, did not.
    EXPECT_NE(fixture.model.GetExposedObjects()->GetObject("taken"), nullptr);
    EXPECT_EQ(fixture.model.GetPersistentObjects()->GetObject("taken"), nullptr);
}

TEST(ModelFactoryObjects, StringsTakeTheirDefaultNameAndComment) {
    CModelFactoryFixture fixture;
    fixture.model.GetExposure()->Expose("*");
    EXPECT_TRUE(fixture.factory.OnString(
        MakeAttributes({{"id", "s"}, {"default", "hello"}, {"name", "Greeting"}, {"comment", "shown"}})));
    // Without a default the value is an empty text and not null, which EXPECT_STREQ would tell
    // apart.
    EXPECT_TRUE(fixture.factory.OnString(MakeAttributes({{"id", "empty"}})));
    Orvik::Runtime::IDynamicObject* object = fixture.model.GetObjects()->GetObject("s");
    const auto* text = Orvik::SkinEngine::GetInterfaceOf<Orvik::SkinEngine::IConstString>(*object);
    EXPECT_STREQ(text->GetValue(), "hello");
    EXPECT_STREQ(text->GetInfo().GetDefault(), "hello");
    EXPECT_STREQ(text->GetInfo().GetName(), "Greeting");
    EXPECT_STREQ(text->GetInfo().GetComment(), "shown");
    object = fixture.model.GetObjects()->GetObject("empty");
    EXPECT_STREQ(Orvik::SkinEngine::GetInterfaceOf<Orvik::SkinEngine::IConstString>(*object)->GetValue(), "");
}

TEST(ModelFactoryObjects, ElementsWithoutIdFailAndUnreferencedOnesBuildNothingSilently) {
    using Handler = bool (CSkinModelFactory::*)(const Orvik::Containers::IConstNamedAttributes&);
    // The three handlers share one signature, so pointers to members let a single loop put each of
    // them through the same steps.
    const std::pair<Handler, const char*> handlers[] = {
        {&CSkinModelFactory::OnParam, "E Cannot create parameter, id field is empty."},
        {&CSkinModelFactory::OnCurve, "E Cannot create curve, id field is empty."},
        {&CSkinModelFactory::OnString, "E Cannot create string, id field is empty."},
    };
    for (const auto& [handler, message] : handlers) {
        CModelFactoryFixture fixture;
        // A missing id and an empty one are treated alike: both fail, with the same message.
        EXPECT_FALSE((fixture.factory.*handler)(MakeAttributes({{"min", "1"}})));
        EXPECT_FALSE((fixture.factory.*handler)(MakeAttributes({{"id", ""}})));
        EXPECT_EQ(fixture.Messages(), (ObjectsStrings{message, message}));
        // Nothing refers to this id, so the handler succeeds without building. The attributes
        // would give a parameter a range warning, since two values from 0 end at 1 and not at 7,
        // so the message count also shows that they are not acted on.
        EXPECT_TRUE((fixture.factory.*handler)(
            MakeAttributes({{"id", "unreferenced"}, {"type", "enumeration"}, {"enum_values", "a;b"}, {"max", "7"}})));
        EXPECT_EQ(fixture.Messages().size(), 2u);
        EXPECT_EQ(SortedIds(*fixture.model.GetObjects()), ObjectsStrings{});
    }
}

// Malformed model files: each is read to its end with the messages it deserves and no more.
TEST(ModelFactoryObjects, MalformedModelFilesAreReportedAndReadOn) {
    // A list of 100000 values, "v0" to "v99999". Counted from 0 it ends at 99999, which disagrees
    // with the max of 3 in its row and gives one warning.
    std::string manyValues = "v0";
    for (int index = 1; index < 100000; ++index)
        manyValues += ";v" + std::to_string(index);
    // The body goes inside the model element. `problems` is in the order of reporting, `built` in
    // sorted order.
    struct SMalformedCase {
        std::string body;
        bool result;
        ObjectsStrings problems;
        ObjectsStrings built;
    };
    // These files are parsed without a pre-parse, so "persistent" is what gets most elements
    // built, and ids such as "d.min" that nothing refers to stay out. The pattern "a*" also
    // matches "alive", while "b" is neither matched nor marked and is left out. A separator at the
    // end or start of a list yields an empty id, which is reported with nothing before the colon.
    const SMalformedCase cases[] = {
        {"<PARAM/><CURVE id=\"\"/><STRING/>",
         false,
         {"E Cannot create parameter, id field is empty.", "E Cannot create curve, id field is empty.",
          "E Cannot create string, id field is empty."},
         {}},
        {"<PARAM id=\"d\" persistent=\"true\"/><PARAM id=\"d\" persistent=\"true\"/>",
         false,
         {"E 'd' : this object identifier already exists, use another identifier."},
         {"d"}},
        // x's derived ".default" finds its name taken.
        {"<STRING id=\"x.default\" persistent=\"true\"/><PARAM id=\"x\" persistent=\"true\"/>",
         false,
         {"E 'x.default' : this object identifier already exists, use another identifier."},
         {"x", "x.default"}},
        // An id with '*' is a pattern in the exposure: it builds whatever it matches.
        {"<PARAM id=\"a*\" persistent=\"true\"/><PARAM id=\"ab\"/><PARAM id=\"b\"/>",
         true,
         {},
         {"a*", "a*.default", "a*.info", "a*.max", "a*.min", "ab", "ab.default", "ab.info", "ab.max", "ab.min", "alive",
          "alive.default", "alive.info"}},
        {"<PARAM id=\"r\" min=\"5\" max=\"1\" default=\"nan\" persistent=\"true\"/>"
         "<PARAM id=\"n\" min=\"-inf\" max=\"1e39\" default=\"0x10\" persistent=\"true\"/>",
         true,
         {},
         {"n", "r"}},
        {"<PARAM id=\"e\" type=\"enumeration\" enum_values=\"\" persistent=\"true\"/>",
         true,
         {},
         {"e", "e.enum_values"}},
        {"<PARAM id=\"big\" type=\"enumeration\" enum_values=\"" + manyValues + "\" max=\"3\" persistent=\"true\"/>",
         true,
         {"W the number of values in the enumeration list is different from specified min/max range"},
         {"big", "big.enum_values"}},
        {"<STRING id=\"p.enum_values\" persistent=\"true\"/>"
         "<PARAM id=\"p\" type=\"enumeration\" enum_values=\"a;b\" persistent=\"true\"/>",
         false,
         {"E 'p.enum_values' : this object identifier already exists, use another identifier."},
         {"p", "p.enum_values"}},
        {"<PARAM id=\"p\" persistent=\"true\"/><PERSISTENT_OBJECTS object_ids=\"nothing;p;\"/>"
         "<EXPOSED_OBJECTS object_ids=\";nothing\"/>",
         true,
         {"W nothing: cannot make object persistent (already persistent or unknown object).",
          "W p: cannot make object persistent (already persistent or unknown object).",
          "W : cannot make object persistent (already persistent or unknown object).",
          "W : cannot expose object (already exposed or unknown object).",
          "W nothing: cannot expose object (already exposed or unknown object)."},
         {"p"}},
    };
    for (const SMalformedCase& item : cases) {
        CModelFactoryFixture fixture;
        const std::string file = fixture.WriteModel(item.body);
        // The body with the long list runs to hundreds of kilobytes, so the label is cut to its
        // first 200 characters.
        EXPECT_EQ(fixture.factory.Parse(file.c_str()), item.result) << item.body.substr(0, 200);
        ObjectsStrings problems = fixture.Problems();
        // The general message about the failed parse is taken out, so that the rows list just the
        // specific ones; whether the parse failed is checked through `result`.
        problems.erase(std::remove(problems.begin(), problems.end(), "E Fatal error: model parsing failed"),
                       problems.end());
        EXPECT_EQ(problems, item.problems) << item.body.substr(0, 200);
        // A failed read keeps what was built up to and after the problem: the row with the doubled
        // "d" still holds the first one.
        EXPECT_EQ(SortedIds(*fixture.model.GetObjects()), item.built) << item.body.substr(0, 200);
    }
}

TEST(ModelFactoryObjects, ExtremeNumbersLeaveValidDescriptions) {
    CModelFactoryFixture fixture;
    const std::string file = fixture.WriteModel("<PARAM id=\"r\" min=\"5\" max=\"1\" default=\"nan\"/>"
                                                "<PARAM id=\"n\" min=\"-inf\" max=\"1e39\" default=\"0x10\"/>");
    // Neither parameter is referred to, so the pre-parse is needed for the parse to build them.
    ASSERT_TRUE(fixture.factory.PreParse(file.c_str()));
    ASSERT_TRUE(fixture.factory.Parse(file.c_str()));
    const Orvik::SkinEngine::IParam& inverted = *fixture.Param("r");
    EXPECT_EQ(inverted.GetInfo().GetMin(), 5.0f);
    EXPECT_EQ(inverted.GetInfo().GetMax(), 1.0f);
    // "nan" is not taken as a number, so the default stays 0. Clamping then lifts 0 to the min of
    // 5 and cuts it to the max of 1.
    EXPECT_EQ(inverted.GetInfo().GetDefault(), 0.0f);
    EXPECT_EQ(inverted.GetValue(), 1.0f); // the max wins
    const Orvik::SkinEngine::IParam& unread = *fixture.Param("n");
    // None of the three texts is accepted: "-inf" is not finite, 1e39 is beyond a float, and
    // "0x10" gives 0 and not 16.
    EXPECT_EQ(unread.GetInfo().GetMin(), 0.0f);
    EXPECT_EQ(unread.GetInfo().GetMax(), 0.0f);
    EXPECT_EQ(unread.GetInfo().GetDefault(), 0.0f);
}

namespace {

// A model in two files with the preprocessor's constructs: definitions, a template, a repeat,
// variables (one predefined) and an include.
void WriteWholeModel(CModelFactoryFixture& fixture, const char* root) {
    // The CURVE and the PARAM are wrapped in a LIB element and end up in the model through the
    // INCLUDE. "unused" is there to be skipped when only referred ids are built.
    fixture.Write("parts/extra.model", "<LIB><CURVE id=\"response\" y_default=\"0.5\" exposed=\"true\"/>"
                                       "<PARAM id=\"unused\"/></LIB>");
    // The repeat runs with the index at 1 and 2, and with $band$ as "band" it yields "band1_gain"
    // and "band2_gain". Each is a PARAM through the GAIN_PARAM definition, with a range of -24 to
    // 24 dB. LABELS inserts the two strings of the template, and the last two elements refer to
    // objects made above them.
    const std::string body =
        "<VARIABLE id=\"band\" value=\"band\"/>"
        "<DEFINE><GAIN_PARAM base_type=\"PARAM\" min=\"-24\" max=\"24\" unit=\"dB\"/></DEFINE>"
        "<TEMPLATE id=\"LABELS\"><STRING id=\"label_a\" default=\"$PRODUCT$\"/><STRING id=\"label_b\"/></TEMPLATE>"
        "<REPEAT count=\"2\" start=\"1\"><GAIN_PARAM id=\"$band$$index$_gain\" persistent=\"true\"/></REPEAT>"
        "<LABELS/>"
        "<INCLUDE file=\"parts/extra.model\"/>"
        "<PERSISTENT_PARAMS param_ids=\"label_a\"/>"
        "<EXPOSED_OBJECTS object_ids=\"band1_gain\"/>";
    // The root's name is a parameter because the same body is read once as a MODEL and once as a
    // SKIN.
    fixture.Write("whole.model", std::string("<") + root + " id=\"whole\">" + body + "</" + root + ">");
    // Has to be set before the file is read, since the default of "label_a" is replaced from it.
    fixture.factory.GetPredefinedVariables().SetAttribute("PRODUCT", "Analyzer");
}

// What a parse alone builds: the gains are persistent, "response" is exposed and "label_a" is
// named in PERSISTENT_PARAMS. "label_b" and "unused" are named nowhere and are missing. Kept
// sorted for the comparison with SortedIds.
const ObjectsStrings kReferencedObjects = {"band1_gain", "band2_gain", "label_a", "response"};

// Checks what the ways of reading the file have in common. `holder` is the model whose persistent
// objects are looked at: the fixture's own, or the parent when there is one. A failed ASSERT
// leaves this helper but not the test that called it.
void ExpectWholeModelState(CModelFactoryFixture& fixture, Orvik::SkinEngine::CSkinModel& holder) {
    Orvik::SkinEngine::IParam* gain = fixture.Param("band2_gain");
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->GetInfo().GetMin(), -24.0f);
    EXPECT_STREQ(gain->GetInfo().GetUnit(), "dB");
    EXPECT_EQ(SortedIds(*holder.GetPersistentObjects()), (ObjectsStrings{"band1_gain", "band2_gain", "label_a"}));
    // Looked up in the model itself and not in `holder`, because exposed objects are not passed on
    // to a parent.
    EXPECT_EQ(SortedIds(*fixture.model.GetExposedObjects()), (ObjectsStrings{"band1_gain", "response"}));
    Orvik::Runtime::IDynamicObject* label = fixture.model.GetObjects()->GetObject("label_a");
    EXPECT_STREQ(Orvik::SkinEngine::GetInterfaceOf<Orvik::SkinEngine::IConstString>(*label)->GetValue(), "Analyzer");
    EXPECT_STREQ(fixture.model.GetId(), "whole");
    EXPECT_TRUE(fixture.model.IsEnabled());
    EXPECT_TRUE(fixture.Problems().empty()) << ::testing::PrintToString(fixture.Problems());
}

} // namespace

TEST(ModelFactoryObjects, AWholeModelFileReadByParseAloneBuildsWhatItRefersTo) {
    CModelFactoryFixture fixture;
    WriteWholeModel(fixture, "MODEL");
    // There is no pre-parse, so the elements are built only as far as the file refers to them.
    EXPECT_TRUE(fixture.factory.Parse(fixture.folder.File("whole.model").c_str()));
    EXPECT_EQ(SortedIds(*fixture.model.GetObjects()), kReferencedObjects);
    ExpectWholeModelState(fixture, fixture.model);
}

TEST(ModelFactoryObjects, AWholeModelFileReadAfterAPreParseBuildsEverything) {
    CModelFactoryFixture fixture;
    WriteWholeModel(fixture, "MODEL");
    const std::string file = fixture.folder.File("whole.model");
    // This pass over the same file is the one difference from the test before, and it is what
    // brings in "label_b", "unused", "alive" and the derived objects.
    EXPECT_TRUE(fixture.factory.PreParse(file.c_str()));
    EXPECT_TRUE(fixture.factory.Parse(file.c_str()));
    // Strings have no derived objects, a curve has one for each axis, and "alive" has a default
    // and an info but no min or max.
    ObjectsStrings expected = {"alive",   "alive.default", "alive.info",      "label_a",
                               "label_b", "response",      "response.x_info", "response.y_info"};
    // Each of the three parameters adds itself and four derived ids, 15 in all, which makes 23
    // with the eight above.
    for (const char* param : {"band1_gain", "band2_gain", "unused"})
        for (const char* suffix : {"", ".default", ".info", ".max", ".min"})
            expected.push_back(std::string(param) + suffix);
    // The ids were appended by parameter, so the list has to be sorted before it can match
    // SortedIds.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(SortedIds(*fixture.model.GetObjects()), expected);
    ExpectWholeModelState(fixture, fixture.model);
}

TEST(ModelFactoryObjects, ASkinsModelUnderAParentModelJoinsIt) {
    CModelFactoryFixture fixture(true);
    WriteWholeModel(fixture, "SKIN");
    Orvik::DataModel::Objects::CCaptureParam host;
    // An object that belongs to the parent alone. It must still be there after the read and must
    // not turn up in the sub-model.
    ASSERT_TRUE(fixture.parent.AddParam("host_gain", &host, Orvik::SkinEngine::kExposeObject, 0));
    OrvikTest::CTestSkinDriver driver(fixture);
    EXPECT_TRUE(driver.Read(fixture.folder.File("whole.model").c_str()));
    // The sub-model lists just its own objects, the same four as in the parse without a parent.
    EXPECT_EQ(SortedIds(*fixture.model.GetObjects()), kReferencedObjects);
    // The parent should hold the sub-model's four objects next to its own; the sort puts
    // "host_gain" into its place.
    ObjectsStrings joined = kReferencedObjects;
    joined.push_back("host_gain");
    std::sort(joined.begin(), joined.end());
    EXPECT_EQ(SortedIds(*fixture.parent.GetObjects()), joined);
    // The parent is passed as the holder, so this shows that the persistent objects arrived there;
    // the check after it shows that the sub-model has them as well.
    ExpectWholeModelState(fixture, fixture.parent);
    EXPECT_EQ(SortedIds(*fixture.model.GetPersistentObjects()),
              (ObjectsStrings{"band1_gain", "band2_gain", "label_a"}));
    fixture.parent.Clear(); // before `host` goes
}
