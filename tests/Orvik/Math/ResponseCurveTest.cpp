// Tests of the response curves: the curve pairs of every code and the skin attribute's names.
#include "Orvik/Math/ResponseCurve.h"

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Math/LibraryFunction.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace Orvik::Math;

// The comparison is by address, so each code must hand out the shared function object itself and
// not an equal copy. Codes 3, 6 and 9, and those outside 0 to 12, give the identity for both
// curves, down to the limits of int.
TEST(ResponseCurve, EveryCodeGivesItsSharedCurveAndInverse) {
    const struct {
        int code;
        const IFunction& (*curve)();
        const IFunction& (*inverse)();
    } cases[] = {
        {0, GetNormLog3Function, GetNormExp3Function},       {1, GetNormLog2Function, GetNormExp2Function},
        {2, GetNormLog1Function, GetNormExp1Function},       {3, GetIdentityFunction, GetIdentityFunction},
        {4, GetSquareRootFunction, GetSquareFunction},       {5, GetNormLogFunction, GetNormExpFunction},
        {6, GetIdentityFunction, GetIdentityFunction},       {7, GetNormExpFunction, GetNormLogFunction},
        {8, GetSquareFunction, GetSquareRootFunction},       {9, GetIdentityFunction, GetIdentityFunction},
        {10, GetNormExp1Function, GetNormLog1Function},      {11, GetNormExp2Function, GetNormLog2Function},
        {12, GetNormExp3Function, GetNormLog3Function},      {13, GetIdentityFunction, GetIdentityFunction},
        {-1, GetIdentityFunction, GetIdentityFunction},      {INT_MIN, GetIdentityFunction, GetIdentityFunction},
        {INT_MAX, GetIdentityFunction, GetIdentityFunction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Both pointers start as null, so an output that the call leaves unwritten fails the
        // comparison.
        const IFunction* curve = nullptr;
        const IFunction* inverse = nullptr;
        GetResponseCurveFunctions(c.code, curve, inverse);
        EXPECT_EQ(curve, &c.curve());
        EXPECT_EQ(inverse, &c.inverse());
    }
}

// The codes are symmetric around 6: code 4 has square root and square, and its mirror 12 - 4 = 8
// has square and square root. Changing the pair of one code therefore means changing its mirror
// too.
TEST(ResponseCurve, MirroredCodesSwapTheirPair) {
    for (int code = 0; code <= 12; ++code) {
        SCOPED_TRACE(code);
        const IFunction *curve = nullptr, *inverse = nullptr, *mirroredCurve = nullptr, *mirroredInverse = nullptr;
        GetResponseCurveFunctions(code, curve, inverse);
        GetResponseCurveFunctions(12 - code, mirroredCurve, mirroredInverse);
        EXPECT_EQ(curve, mirroredInverse);
        EXPECT_EQ(inverse, mirroredCurve);
        // Each curve maps the ends of [0, 1] onto themselves and is undone by its inverse.
        EXPECT_NEAR(curve->GetValue(1.0f), 1.0f, 1e-6f);
        // Going through a curve and back rounds twice in float, so the result is compared with a
        // tolerance and not exactly.
        EXPECT_NEAR(inverse->GetValue(curve->GetValue(0.3f)), 0.3f, 1e-5f);
    }
}

// Names must match exactly. A different case, a trailing space, an unknown name, an empty value
// and a missing attribute all fall back to code 6, the linear one.
TEST(ResponseCurve, AttributeNamesParseToTheirCodes) {
    const struct {
        const char* text; // null: no attribute
        int code;
    } cases[] = {
        {"log3", 0},   {"log2", 1},  {"log1", 2},  {"square_root", 4}, {"log", 5},   {"exp", 7},
        {"square", 8}, {"exp1", 10}, {"exp2", 11}, {"exp3", 12},       {nullptr, 6}, {"", 6},
        {"linear", 6}, {"LOG", 6},   {"Exp", 6},   {"log ", 6},        {"log4", 6},  {"squareroot", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(absent)");
        Orvik::Containers::CNamedAttributes attributes;
        // This unrelated attribute holds a valid curve name. If the parser read the wrong
        // attribute, the absent case would give 7 instead of 6.
        attributes.SetAttribute("other", "exp");
        if (c.text != nullptr)
            attributes.SetAttribute("response_curve", c.text);
        EXPECT_EQ(ParseResponseCurveAttribute(attributes, "response_curve"), c.code);
    }
}

// The named constant for the linear curve must lead to the same shared identity object in both
// directions, so callers can recognise it by address.
TEST(ResponseCurve, TheSharedIdentityIsTheOneOfTheLinearPair) {
    const IFunction* curve = nullptr;
    const IFunction* inverse = nullptr;
    GetResponseCurveFunctions(kLinearResponseCurve, curve, inverse);
    EXPECT_EQ(curve, &GetIdentityFunction());
    EXPECT_EQ(inverse, &GetIdentityFunction());
}
