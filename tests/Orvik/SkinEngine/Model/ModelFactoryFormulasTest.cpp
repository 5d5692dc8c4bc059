// The formula elements of the model reader: compilation before exposure, binding of each
// identifier to a param, curve or surface in the link phase, and the formula objects' following
// of their inputs' values and gestures.
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/DataModel/Objects/ParametrizedCaptureObject.h"
#include "Orvik/Math/ParametrizedFormulaBuilder.h"
#include "Orvik/SkinEngine/Model/ModelFactoryTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>

using Orvik::DataModel::Objects::CCaptureParam;
using Orvik::DataModel::Objects::CFormulaCaptureParam;
using Orvik::SkinEngine::IConstCurve;
using Orvik::SkinEngine::IConstSurface;
using OrvikTest::CEventCounter;
using OrvikTest::CModelFactoryFixture;
using OrvikTest::MakeAttributes;

namespace {

// The defaults 2, 5 and 7 differ, so a result shows which param a name was bound to. One param is
// called x like the usual curve variable, which lets a test tell the two apart. The range of -100
// to 100 leaves room for the values written later.
const char* const kFormulaInputs = "<PARAM id=\"a\" min=\"-100\" max=\"100\" default=\"2\"/>"
                                   "<PARAM id=\"b\" min=\"-100\" max=\"100\" default=\"5\"/>"
                                   "<PARAM id=\"x\" min=\"-100\" max=\"100\" default=\"7\"/>";

} // namespace

TEST(ModelFactoryFormulas, MissingIdsAndInvalidFormulasFailEvenUnexposed) {
    using Handler = bool (Orvik::SkinEngine::CSkinModelFactory::*)(const Orvik::Containers::IConstNamedAttributes&);
    // The three handlers share one signature, so a member pointer lets a single table drive them
    // all.
    struct SCase {
        Handler handler;
        std::vector<std::pair<std::string, std::string>> attributes;
        const char* message;
    };
    using Factory = Orvik::SkinEngine::CSkinModelFactory;
    // A missing id and a missing formula are errors, just like a malformed one. In the last case
    // the parentheses balance, but 5000 nested levels must be refused as an invalid formula and
    // not bring the parser down.
    const SCase cases[] = {
        {&Factory::OnFormulaParam, {{"formula", "1"}}, "E Cannot create param, id field is empty."},
        {&Factory::OnFormulaCurve, {{"id", ""}, {"formula", "x"}}, "E Cannot create curve, id field is empty."},
        {&Factory::OnFormulaSurface, {{"formula", "x"}}, "E Cannot create surface, id field is empty."},
        {&Factory::OnFormulaParam, {{"id", "p"}, {"formula", "1+"}}, "E Cannot create param, invalid formula."},
        {&Factory::OnFormulaParam, {{"id", "p"}}, "E Cannot create param, invalid formula."},
        {&Factory::OnFormulaCurve, {{"id", "c"}, {"formula", "(x"}}, "E Cannot create curve, invalid formula."},
        {&Factory::OnFormulaSurface, {{"id", "s"}, {"formula", "x*"}}, "E Cannot create surface, invalid formula."},
        {&Factory::OnFormulaParam,
         {{"id", "p"}, {"formula", std::string(5000, '(') + "1" + std::string(5000, ')')}},
         "E Cannot create param, invalid formula."},
    };
    for (const SCase& item : cases) {
        CModelFactoryFixture fixture; // nothing is exposed: only the compilation can fail
        Orvik::Containers::CNamedAttributes attributes;
        for (const auto& [name, value] : item.attributes)
            attributes.SetAttribute(name.c_str(), value.c_str());
        // The inner parentheses are required, because a call binds tighter than the member pointer
        // operator.
        EXPECT_FALSE((fixture.factory.*item.handler)(attributes));
        // Comparing the whole list proves that the expected message was logged once and that
        // nothing else was.
        EXPECT_EQ(fixture.Problems(), std::vector<std::string>{item.message}) << item.message;
        EXPECT_FALSE(fixture.Has("p") || fixture.Has("c") || fixture.Has("s"));
    }
}

TEST(ModelFactoryFormulas, UnexposedValidFormulasBuildNothingSilently) {
    CModelFactoryFixture fixture;
    // No object called a exists, yet this succeeds: names are looked up only when a built formula
    // is linked, and an unexposed one is not built.
    EXPECT_TRUE(fixture.factory.OnFormulaParam(MakeAttributes({{"id", "p"}, {"formula", "a+1"}})));
    EXPECT_FALSE(fixture.Has("p"));
    EXPECT_TRUE(fixture.Problems().empty());
}

TEST(ModelFactoryFormulas, IdentifiersBindToParamsCurvesAndSurfacesByTheirUse) {
    CModelFactoryFixture fixture;
    // The way a name is used decides what it binds to: a bare name is a param, g with one argument
    // a curve, and h with two arguments a surface. A name equal to the element's own variable is
    // not looked up, so x is the variable in "line" but the param in "tline".
    ASSERT_TRUE(fixture.ReadExposingAll(std::string(kFormulaInputs) +
                                        "<FORMULA_CURVE id=\"line\" formula=\"a*x + b\"/>"
                                        "<FORMULA_CURVE id=\"tline\" formula=\"a*x + b\" variable=\"t\"/>"
                                        "<FORMULA_CURVE id=\"g\" formula=\"3*x\"/>"
                                        "<FORMULA_SURFACE id=\"h\" formula=\"x - y\"/>"
                                        "<FORMULA_SURFACE id=\"uv\" formula=\"u*a + v\" x_variable=\"u\""
                                        " y_variable=\"v\"/>"
                                        "<FORMULA_PARAM id=\"gp\" formula=\"g(a)\"/>"
                                        "<FORMULA_PARAM id=\"hpq\" formula=\"h(a, b)\"/>"
                                        "<FORMULA_PARAM id=\"square\" formula=\"a*a\"/>"))
        << ::testing::PrintToString(fixture.Problems());
    IConstCurve* line = fixture.Object<IConstCurve>("line");
    IConstCurve* tline = fixture.Object<IConstCurve>("tline");
    IConstSurface* uv = fixture.Object<IConstSurface>("uv");
    ASSERT_NE(line, nullptr);
    ASSERT_NE(tline, nullptr);
    ASSERT_NE(uv, nullptr);
    EXPECT_EQ(line->GetValue().GetValue(10.0f), 25.0f);  // 2*10 + 5: x is the variable
    EXPECT_EQ(tline->GetValue().GetValue(10.0f), 19.0f); // 2*7 + 5: x is the param, t the variable
    // With u = 3, v = 1 and the param a = 2 this is 3*2 + 1.
    EXPECT_EQ(uv->GetValue().GetValue(3.0f, 1.0f), 7.0f);
    // g(a) is 3*2 = 6; the next two are h(2, 5) = 2 - 5 = -3 and 2*2 = 4.
    EXPECT_EQ(fixture.ConstParam("gp")->GetValue(), 6.0f);
    EXPECT_EQ(fixture.ConstParam("hpq")->GetValue(), -3.0f);
    EXPECT_EQ(fixture.ConstParam("square")->GetValue(), 4.0f);

    fixture.Param("a")->SetValue(-4.0f); // every use of a name follows its one binding
    EXPECT_EQ(fixture.ConstParam("square")->GetValue(), 16.0f);
    // The curve has followed too: -4*1 + 5 = 1. After it, g(a) is 3*-4 = -12 and h(a, b) is -4 - 5
    // = -9.
    EXPECT_EQ(line->GetValue().GetValue(1.0f), 1.0f);
    EXPECT_EQ(fixture.ConstParam("gp")->GetValue(), -12.0f);
    EXPECT_EQ(fixture.ConstParam("hpq")->GetValue(), -9.0f);
}

TEST(ModelFactoryFormulas, FormulaDescriptionsComeFromTheirPrefixedAttributes) {
    CModelFactoryFixture fixture;
    // A param takes its description from plain attributes such as min and unit. A surface has an
    // info for each axis, so its attributes carry the axis as a prefix: z_max goes to the z info
    // and x_name to the x info.
    ASSERT_TRUE(fixture.ReadExposingAll("<FORMULA_PARAM id=\"p\" formula=\"2\" min=\"-1\" max=\"4\" unit=\"dB\"/>"
                                        "<FORMULA_SURFACE id=\"s\" formula=\"x\" z_max=\"9\" x_name=\"X\"/>"));
    const auto& info = fixture.ConstParam("p")->GetInfo();
    EXPECT_EQ(info.GetMin(), -1.0f);
    EXPECT_EQ(info.GetMax(), 4.0f);
    EXPECT_STREQ(info.GetUnit(), "dB");
    EXPECT_EQ(fixture.Object<IConstSurface>("s")->GetInfo().GetZInfo().GetMax(), 9.0f);
    EXPECT_STREQ(fixture.Object<IConstSurface>("s")->GetInfo().GetXInfo().GetName(), "X");
    EXPECT_EQ(fixture.ConstParam("p")->GetValue(), 2.0f);
}

TEST(ModelFactoryFormulas, UnknownAndWrongKindInputsAreLoggedAndStayUnbound) {
    CModelFactoryFixture fixture;
    // Reading reports failure, but the param is still there afterwards and can be evaluated. The
    // STRING element shows that an existing object of the wrong kind gets its own message,
    // different from that for a missing one.
    EXPECT_FALSE(fixture.ReadExposingAll("<STRING id=\"s\" default=\"text\"/>"
                                         "<FORMULA_PARAM id=\"p\" formula=\"missing + s + 1\"/>"));
    std::vector<std::string> problems = fixture.Problems();
    // Sorting frees the comparison from the order in which the problems were logged.
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems, (std::vector<std::string>{"E Fatal error: model parsing failed",
                                                  "E missing: Unknown identifier (object does not exist).",
                                                  "E s: Unknown read only parameter identifier (wrong object type)."}));
    EXPECT_EQ(fixture.ConstParam("p")->GetValue(), 1.0f); // the unbound constants read 0
}

TEST(ModelFactoryFormulas, OneValueChangePerInputChangeAndOneGestureForInputsCapturedTogether) {
    CModelFactoryFixture fixture;
    ASSERT_TRUE(fixture.ReadExposingAll(std::string(kFormulaInputs) + "<FORMULA_PARAM id=\"sum\" formula=\"a+b\"/>"));
    Orvik::SkinEngine::IConstParam& sum = *fixture.ConstParam("sum");
    Orvik::SkinEngine::IParam& a = *fixture.Param("a");
    Orvik::SkinEngine::IParam& b = *fixture.Param("b");
    // The check runs inside each notification, so the sum must be up to date before it is
    // announced: when a goes from 2 to 10, a listener must already read 15.
    CEventCounter changes(sum.GetValueChangedEvent(), [&] { EXPECT_EQ(sum.GetValue(), a.GetValue() + b.GetValue()); });
    CEventCounter begins(sum.GetBeginCaptureEvent());
    CEventCounter ends(sum.GetEndCaptureEvent());

    // The captures overlap without nesting: a begins first and also ends first. The sum must stay
    // captured until b, the last open input, ends as well.
    a.BeginCapture();
    EXPECT_TRUE(sum.IsCapturing());
    b.BeginCapture();
    a.SetValue(10.0f);
    b.SetValue(20.0f);
    a.EndCapture();
    EXPECT_TRUE(sum.IsCapturing());
    b.EndCapture();
    EXPECT_FALSE(sum.IsCapturing());
    // One change comes from a and one from b; beginning and ending the captures adds none.
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(ends.count, 1);
    EXPECT_EQ(sum.GetValue(), 30.0f);
}

TEST(ModelFactoryFormulas, BindingANameAgainReplacesItsInputAndDisconnectKeepsTheLastValues) {
    // This formula is used without a model, so the test makes and breaks the connections itself.
    CFormulaCaptureParam formula(Orvik::Math::CreateParametrizedConstantFromFormula("k * 2"));
    CCaptureParam first;
    CCaptureParam second;
    // The inputs need a range that admits the 50 and 40 written below.
    first.GetWritableInfo().SetMax(100.0f);
    second.GetWritableInfo().SetMax(100.0f);
    first.SetValue(1.0f);
    second.SetValue(3.0f);
    EXPECT_EQ(formula.GetValue(), 0.0f); // unbound
    // Connecting evaluates at once, without waiting for the input to change: 1 * 2 = 2.
    formula.ConnectParam("k", first);
    EXPECT_EQ(formula.GetValue(), 2.0f);
    first.BeginCapture();
    EXPECT_TRUE(formula.IsCapturing());
    formula.ConnectParam("k", second); // the replaced input's open gesture ends with it
    EXPECT_FALSE(formula.IsCapturing());
    EXPECT_EQ(formula.GetValue(), 6.0f);
    // The replaced input is no longer heard. Its new value would make the formula 100, and its
    // late EndCapture must not be subtracted a second time, which is why the capture count is
    // checked for exactly 0.
    first.SetValue(50.0f);
    first.EndCapture();
    EXPECT_EQ(formula.GetValue(), 6.0f);
    EXPECT_EQ(formula.GetCaptureCount(), 0);

    formula.ConnectParam("unused", first); // a name the formula lacks changes nothing, raises nothing
    EXPECT_EQ(formula.GetValue(), 6.0f);

    // The counter is attached after all the connecting, so it sees only what Disconnect and the
    // later write cause.
    CEventCounter changes(formula.GetValueChangedEvent());
    // The formula keeps 3 * 2 = 6 and does not fall back to the 0 of an unbound name; still
    // connected, it would go to 80. It is declared before its inputs and so destroyed after them,
    // which makes it matter that the links are dropped while both still exist.
    formula.Disconnect();
    second.SetValue(40.0f);
    EXPECT_EQ(formula.GetValue(), 6.0f);
    EXPECT_EQ(changes.count, 0);
}

TEST(ModelFactoryFormulas, ClosingTheModelDisconnectsFormulasFromTheirInputs) {
    CModelFactoryFixture fixture;
    ASSERT_TRUE(fixture.ReadExposingAll(std::string(kFormulaInputs) + "<FORMULA_PARAM id=\"twice\" formula=\"2*a\"/>"));
    Orvik::SkinEngine::IConstParam& twice = *fixture.ConstParam("twice");
    fixture.Param("a")->SetValue(3.0f);
    EXPECT_EQ(twice.GetValue(), 6.0f);
    // Close cuts the connections but leaves the objects in place, so both references stay usable.
    // The write of 9 would otherwise make the result 18.
    fixture.model.Close();
    fixture.Param("a")->SetValue(9.0f);
    EXPECT_EQ(twice.GetValue(), 6.0f);
}

TEST(ModelFactoryFormulas, DivisionByZeroIsTheFloatResult) {
    CModelFactoryFixture fixture;
    // The param z has no attributes and holds 0, so the formula computes 1/0, which in float
    // arithmetic is infinity and not an error.
    ASSERT_TRUE(fixture.ReadExposingAll("<PARAM id=\"z\"/><FORMULA_PARAM id=\"q\" formula=\"1/z\"/>"));
    EXPECT_TRUE(std::isinf(fixture.ConstParam("q")->GetValue()));
}

// The pre-parse compiles over the element's own variables: with "t" as the variable, x is an
// input and must be exposed so that its param is built.
TEST(ModelFactoryFormulas, ThePreParseExposesTheInputsOfTheElementsOwnVariables) {
    CModelFactoryFixture fixture;
    // Here exposure comes from the file alone, not from a wildcard. Neither PARAM is marked as
    // exposed, so x can be built only because the pre-parse found it as an input of the two
    // formulas.
    const std::string file =
        fixture.WriteModel("<PARAM id=\"x\" max=\"9\" default=\"7\"/><PARAM id=\"t\" max=\"9\"/>"
                           "<FORMULA_CURVE id=\"c\" formula=\"x*t\" variable=\"t\" exposed=\"true\"/>"
                           "<FORMULA_SURFACE id=\"s\" formula=\"u*v + x\" x_variable=\"u\" y_variable=\"v\""
                           " exposed=\"true\"/>");
    ASSERT_TRUE(fixture.factory.Parse(file.c_str())) << ::testing::PrintToString(fixture.Problems());
    EXPECT_TRUE(fixture.Has("x"));
    EXPECT_FALSE(fixture.Has("t")); // the variable is no input
    // With x = 7 and t = 2 the curve gives 14; the surface then gives 2*3 + 7 = 13.
    EXPECT_EQ(fixture.Object<IConstCurve>("c")->GetValue().GetValue(2.0f), 14.0f);
    EXPECT_EQ(fixture.Object<IConstSurface>("s")->GetValue().GetValue(2.0f, 3.0f), 13.0f);
}
