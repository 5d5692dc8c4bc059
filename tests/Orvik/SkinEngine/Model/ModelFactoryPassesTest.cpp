// The model reader's two passes: what the pre-parse exposes for each element, the drivers' messages
// and results, the predefined variables and the attribute checks of links and connections.
#include "Orvik/SkinEngine/Model/ModelFactoryTestSupport.h"

using OrvikTest::CModelFactoryFixture;

namespace {

using PassesStrings = std::vector<std::string>;

// Pre-parses `body` and reports, for each name asked, whether it is exposed.
PassesStrings ExposedAfterPreParse(const std::string& body, const PassesStrings& names, bool* result = nullptr) {
    // A fixture of its own for each call keeps ids exposed by one case out of the next.
    CModelFactoryFixture fixture;
    const bool read = fixture.factory.PreParse(fixture.WriteModel(body).c_str());
    if (result != nullptr)
        *result = read;
    PassesStrings exposed;
    for (const std::string& name : names)
        if (fixture.model.GetExposure()->IsExposed(name.c_str()))
            exposed.push_back(name);
    return exposed;
}

// The names in exposed follow the order of asked. Names that should stay unexposed belong in asked
// as well: one exposed by mistake shows up only if it was asked for.
struct SPreParseExposureCase {
    const char* body;
    PassesStrings asked;
    PassesStrings exposed;
};

} // namespace

TEST(ModelFactoryPasses, ThePreParseExposesWhatEachElementRefersTo) {
    // Some rows fix a rule. Only the exact text true counts, not TRUE or 1. Id lists are cut at
    // the semicolon and not trimmed, so a; b exposes b with its space. A link or connection with
    // one end missing, or a formula param without an id, exposes nothing. The arg_url of OpenUrl
    // is an id unless it is quoted, and a lone quote is not quoted text. A curve formula's own
    // variable x is left out, but y is exposed there, and so are the functions g and h.
    const SPreParseExposureCase cases[] = {
        {"<PARAM id=\"p\" persistent=\"true\"/><PARAM id=\"q\" exposed=\"true\"/><PARAM id=\"r\"/>",
         {"p", "q", "r"},
         {"p", "q"}},
        {"<PARAM id=\"p\" persistent=\"TRUE\"/><CURVE id=\"c\" exposed=\"1\"/>", {"p", "c"}, {}},
        {"<STRING id=\"s\" persistent=\"true\"/><CURVE id=\"c\" exposed=\"true\"/>", {"s", "c"}, {"s", "c"}},
        {"<PARAM_MULTI_LINK from=\"a;b\" to=\"c\"/>", {"a", "b", "c"}, {"a", "b", "c"}},
        {"<CURVE_MULTI_LINK from=\"a; b\" to=\"c\"/>", {"a", "b", " b"}, {"a", " b"}},
        {"<PARAM_LINK from=\"a\" to=\"b\"/><STRING_LINK from=\"s\" to=\"t\"/>",
         {"a", "b", "s", "t"},
         {"a", "b", "s", "t"}},
        {"<PARAM_LINK from=\"a\"/>", {"a"}, {}},
        {"<PARAM_CONNECTION id1=\"a\" id2=\"b\"/><PARAM_CONNECTION id1=\"c\"/>", {"a", "b", "c"}, {"a", "b"}},
        {"<FUNCTION_INVOKE_ACTION function=\"OpenUrl\" arg_url=\"'http://x'\"/>", {"'http://x'"}, {}},
        {"<FUNCTION_INVOKE_ACTION function=\"OpenUrl\" arg_url=\"help_url\"/>", {"help_url"}, {"help_url"}},
        {"<FUNCTION_INVOKE_ACTION function=\"OpenUrl\" arg_url=\"'\"/>", {"'"}, {"'"}},
        {"<FUNCTION_INVOKE_ACTION function=\"Other\" arg_url=\"help_url\"/>", {"help_url"}, {}},
        {"<FORMULA_SURFACE id=\"f\" formula=\"gain*x\"/>", {"gain", "x", "f"}, {"gain"}},
        {"<FORMULA_CURVE id=\"f\" formula=\"a*x+g(x)+h(x,y)\" persistent=\"true\"/>",
         {"a", "g", "h", "x", "y", "f"},
         {"a", "g", "h", "y", "f"}},
        {"<FORMULA_PARAM id=\"f\" formula=\"a+b\"/>", {"a", "b"}, {"a", "b"}},
        {"<FORMULA_PARAM formula=\"a+b\"/>", {"a", "b"}, {}},
        {"<CURVE_VALUE_PARAM curve_id=\"c\" x_param_id=\"p\"/>", {"c", "p"}, {"c", "p"}},
        {"<SURFACE_VALUE_PARAM surface_id=\"s\" x_param_id=\"p\" y_param_id=\"q\"/>", {"s", "p", "q"}, {"s", "p", "q"}},
        {"<SURFACE_FROM_CURVE_OVER_TIME id=\"t\" curve_id=\"c\" exposed=\"true\"/>", {"c", "t"}, {"c", "t"}},
        {"<PARAM_ANIMATOR param_id=\"p\"/><CURVE_FROM_PARAM_OVER_TIME param_id=\"q\"/>", {"p", "q"}, {"p", "q"}},
        {"<PERSISTENT_PARAMS param_ids=\"a;b\" object_ids=\"c\"/><EXPOSED_OBJECTS param_ids=\"d\"/>"
         "<PERSISTENT_OBJECTS object_ids=\"e\"/>",
         {"a", "b", "c", "d", "e"},
         {"a", "b", "c", "d", "e"}},
    };
    for (const SPreParseExposureCase& item : cases) {
        bool read = false;
        EXPECT_EQ(ExposedAfterPreParse(item.body, item.asked, &read), item.exposed) << item.body;
        EXPECT_TRUE(read) << item.body;
    }
}

TEST(ModelFactoryPasses, OnlyFormulasThatDoNotCompileFailThePreParseAndSaySoThemselvesNowhere) {
    // A missing and an empty formula count as ones that do not compile.
    const char* const failing[] = {
        "<FORMULA_CURVE id=\"f\" formula=\"a*(\"/>",
        "<FORMULA_PARAM id=\"f\"/>",
        "<FORMULA_SURFACE id=\"f\" formula=\"\"/>",
    };
    for (const char* body : failing) {
        CModelFactoryFixture fixture;
        EXPECT_FALSE(fixture.factory.PreParse(fixture.WriteModel(body).c_str())) << body;
        // The pre-parse's result is the only sign of the failure: Problems leaves out the info
        // lines, and no warning or error may have been logged.
        EXPECT_TRUE(fixture.Problems().empty()) << body << ::testing::PrintToString(fixture.Messages());
    }
    // The same broken formula passes when the element has no id, so a formula is judged only for
    // an element that has one.
    CModelFactoryFixture withoutId;
    EXPECT_TRUE(withoutId.factory.PreParse(withoutId.WriteModel("<FORMULA_CURVE formula=\"a*(\"/>").c_str()));
}

TEST(ModelFactoryPasses, LinkAndConnectionChecksNameTheFileAndTheMissingAttribute) {
    CModelFactoryFixture fixture;
    const std::string file = fixture.WriteModel("<PARAM_LINK from=\"a\"/><PARAM_LINK to=\"b\"/><CURVE_LINK/>"
                                                "<PARAM_MULTI_LINK from=\"a;b\"/>"
                                                "<PARAM_CONNECTION id1=\"a\"/><PARAM_CONNECTION id2=\"b\"/>"
                                                "<PARAM_CONNECTION/>");
    // Seven incomplete elements and still a true result: this pass reports them without failing.
    EXPECT_TRUE(fixture.factory.PreParse(file.c_str()));
    const std::string name = fixture.parser.GetRootFilePath();
    // The messages come in the order of the elements, one for each. The checks start with to and
    // id2, so the elements with neither attribute are named for those alone.
    EXPECT_EQ(fixture.MessagesWith("invalid"),
              (PassesStrings{"E " + file + ": invalid link, missing to attribute.",
                             "E " + file + ": invalid link, missing from attribute.",
                             "E " + file + ": invalid link, missing to attribute.",
                             "E " + file + ": invalid link, missing to attribute.",
                             "E " + file + ": invalid connection, missing id2 attribute.",
                             "E " + file + ": invalid connection, missing id1 attribute.",
                             "E " + file + ": invalid connection, missing id2 attribute."}));
    // The multi link's ids are exposed whatever the check said.
    EXPECT_TRUE(fixture.model.GetExposure()->IsExposed("b"));
}

TEST(ModelFactoryPasses, ParseAloneFailsOnceWhenEitherPassFails) {
    const char* const failing[] = {
        "<SKIN><PARAM id=\"p\"/></SKIN>",                                          // wrong root: the pre-parse fails
        "<MODEL><FORMULA_CURVE id=\"f\" formula=\"(\"/></MODEL>",                  // a formula fails the pre-parse
        "<MODEL><PARAM_LINK from=\"unknown\" to=\"p\"/><PARAM id=\"p\"/></MODEL>", // the link phase fails
        "<MODEL><PARAM/></MODEL>",                                                 // the parse pass fails: no id
    };
    const bool expected[] = {false, false, false, false};
    for (std::size_t index = 0; index < std::size(failing); ++index) {
        CModelFactoryFixture fixture;
        const std::string file = fixture.Write("model.model", failing[index]);
        EXPECT_EQ(fixture.factory.Parse(file.c_str()), expected[index]) << failing[index];
        // However early or late the read breaks down, Parse closes it with a single line, not one
        // for each pass.
        EXPECT_EQ(fixture.MessagesWith("Fatal error").size(), expected[index] ? 0u : 1u) << failing[index];
        for (const std::string& text : fixture.MessagesWith("Fatal error"))
            EXPECT_EQ(text, "E Fatal error: model parsing failed");
    }
}

TEST(ModelFactoryPasses, DriverMessagesAndTheUnknownModelTagOfThePreParse) {
    CModelFactoryFixture fixture;
    const std::string file = fixture.WriteModel("<PARAM id=\"p\"/>");
    EXPECT_TRUE(fixture.factory.Parse(file.c_str()));
    const PassesStrings messages = fixture.Messages();
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[0], "I Pre-Parsing the model...");
    // The pre-parse has no handler for MODEL, so its tag is logged as unknown, yet the elements
    // inside it are still visited: that is how persistent params get exposed.
    EXPECT_EQ(messages[1], "I Skipping 'MODEL': unknown tag");
    EXPECT_EQ(messages[2], "I Parsing the model...");
    EXPECT_EQ(fixture.MessagesWith("Skipping").size(), 1u); // the parse pass knows MODEL
    EXPECT_TRUE(fixture.Problems().empty()) << ::testing::PrintToString(messages);
}

TEST(ModelFactoryPasses, ASeparatePreParseMakesTheParseBuildEverything) {
    const std::string body = "<PARAM id=\"a\"/><PARAM id=\"b\" persistent=\"true\"/><STRING id=\"s\"/>";
    // Parse runs its own pre-parse here and then builds only what that exposed. The persistent
    // attribute exposes b; a, s, b.default and alive are referred to by nothing and are left out.
    CModelFactoryFixture alone;
    EXPECT_TRUE(alone.factory.Parse(alone.WriteModel(body).c_str()));
    EXPECT_FALSE(alone.Has("a"));
    EXPECT_TRUE(alone.Has("b"));
    EXPECT_FALSE(alone.Has("b.default"));
    EXPECT_FALSE(alone.Has("s"));
    EXPECT_FALSE(alone.Has("alive"));

    CModelFactoryFixture both;
    const std::string file = both.WriteModel(body);
    // The caller's own pre-parse changes what the next Parse builds: objects that nothing exposes
    // are made too, with derived ones such as a.info and with alive.
    EXPECT_TRUE(both.factory.PreParse(file.c_str()));
    EXPECT_TRUE(both.factory.Parse(file.c_str()));
    for (const char* id : {"a", "a.info", "a.default", "a.min", "a.max", "b", "s", "alive", "alive.default"})
        EXPECT_TRUE(both.Has(id)) << id;
    // The link phase cleared the flag: the next Parse pre-parses again by itself.
    EXPECT_EQ(both.MessagesWith("Pre-Parsing").size(), 1u);
}

TEST(ModelFactoryPasses, PredefinedVariablesOverrideTheParsersAndReachBothPasses) {
    CModelFactoryFixture fixture;
    fixture.parser.SetVariable("PLUGIN_NAME", "old");
    fixture.factory.GetPredefinedVariables().SetAttribute("PLUGIN_NAME", "pp");
    fixture.factory.GetPredefinedVariables().SetAttribute("COUNT", "2");
    // The two passes must see the same variables. The pre-parse exposes the id it has after
    // replacement, pp, and the parse builds the string only if it arrives at that same id; with
    // the variable missing from one pass the ids would differ and nothing would be found under pp.
    EXPECT_TRUE(fixture.factory.Parse(
        fixture.WriteModel("<STRING id=\"$PLUGIN_NAME$\" default=\"$COUNT$\" persistent=\"true\"/>").c_str()));
    ASSERT_TRUE(fixture.Has("pp"));
    EXPECT_FALSE(fixture.Has("old"));
    Orvik::Runtime::IDynamicObject* object = fixture.model.GetObjects()->GetObject("pp");
    EXPECT_STREQ(Orvik::SkinEngine::GetInterfaceOf<Orvik::SkinEngine::IConstString>(*object)->GetValue(), "2");
    EXPECT_STREQ(Orvik::SkinEngine::CSkinModelFactory::GetLanguageVersion(), "1.8");
}

TEST(ModelFactoryPasses, ExposeIdListHandsOnEveryTokenUntrimmed) {
    CModelFactoryFixture fixture;
    // The list falls into four tokens: a, an empty one, b followed by a space, and c after a
    // space. Null and an empty list are accepted as well.
    fixture.factory.ExposeIdList("a;;b ; c");
    fixture.factory.ExposeIdList(nullptr);
    fixture.factory.ExposeIdList("");
    Orvik::SkinEngine::ISkinModelExposure& exposure = *fixture.model.GetExposure();
    for (const char* name : {"a", "", "b ", " c"})
        EXPECT_TRUE(exposure.IsExposed(name)) << '[' << name << ']';
    // The bare names stay unexposed, so a space next to the semicolon in an id list makes it refer
    // to another id.
    EXPECT_FALSE(exposure.IsExposed("b"));
    EXPECT_FALSE(exposure.IsExposed("c"));
}

TEST(ModelFactoryPasses, AParentSetLaterLendsItsExposureAndDictionaryUntilItIsTakenAway) {
    // The parent model exists in the fixture, but the factory was made without it, so at first it
    // works on its own model.
    CModelFactoryFixture fixture;
    Orvik::SkinEngine::CSkinModelFactory& factory = fixture.factory;
    EXPECT_EQ(factory.GetExposure(), fixture.model.GetExposure());
    factory.SetParentModel(&fixture.parent);
    EXPECT_EQ(factory.GetExposure(), fixture.parent.GetExposure());
    EXPECT_EQ(factory.GetObjectsDictionary(), fixture.parent.GetObjects());
    // The id goes to the parent's exposure alone; the own model's is not kept in step.
    factory.ExposeIdList("lent");
    EXPECT_TRUE(fixture.parent.GetExposure()->IsExposed("lent"));
    EXPECT_FALSE(fixture.model.GetExposure()->IsExposed("lent"));
    factory.SetParentModel(nullptr);
    EXPECT_EQ(factory.GetObjectsDictionary(), fixture.model.GetObjects());
}

TEST(ModelFactoryPasses, AfterACompleteReadTheNextParsePreParsesAgain) {
    CModelFactoryFixture fixture;
    const std::string file = fixture.WriteModel("<PARAM id=\"p\"/>");
    EXPECT_TRUE(fixture.factory.PreParse(file.c_str()));
    EXPECT_TRUE(fixture.factory.Parse(file.c_str()));
    EXPECT_EQ(fixture.MessagesWith("Pre-Parsing").size(), 1u);
    fixture.model.Clear();
    EXPECT_TRUE(fixture.factory.Parse(file.c_str()));
    // Log lines add up over both reads. The separate pre-parse served one Parse only, so the
    // second had to run its own and adds the second line.
    EXPECT_EQ(fixture.MessagesWith("Pre-Parsing").size(), 2u);
}
