// Tests of the formula builders: values of constant formulas, curves and surfaces of named
// variables, what builds nothing, the literal rules and the shape of the built trees.
#include "Orvik/Math/FormulaBuilder.h"

#include "Orvik/Math/BinaryFunctionComposition.h"
#include "Orvik/Math/Constant.h"
#include "Orvik/Math/ConstantComposition.h"
#include "Orvik/Math/ConstantFunction.h"
#include "Orvik/Math/FunctionsAggregate.h"
#include "Orvik/Math/FunctionsCombination.h"
#include "Orvik/Math/LibraryFunction.h"
#include "Support/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace Orvik::Math;

TEST(FormulaBuilder, ConstantFormulasHaveTheirValues) {
    struct SCase {
        const char* text;
        float value;
    };
    // Several results show the grouping. Powers go from the left, so 2^3^2 is (2^3)^2 = 64 and not
    // 2^9 = 512; the sign binds tighter than the power, so -2^2 is (-2)^2 = 4. Comparisons give 1
    // or 0, which can be added. In the library row 4 + 2 + 2 + 3 + 3 = 14, so round(2.5) is 3.
    // 16777217 is 2^24 + 1, which a float cannot hold, so it becomes 16777216.
    const SCase cases[] = {
        {"2+3*4", 14.0f},
        {"2^3^2", 64.0f},
        {"-2^2", 4.0f},
        {"pi*2", 6.2831855f},
        {"true + 1", 2.0f},
        {"false", 0.0f},
        {"(1 < 2) + (2 <= 2)", 2.0f},
        {"1 - 2 - 3", -4.0f},
        {"8 / 4 / 2", 1.0f},
        {"2^-1", 0.5f},
        {"-(-2)", 2.0f},
        {"!0 + not 3", 1.0f},
        {"1 == 1 and 2 != 3 or 0", 1.0f},
        {"(3 > 2) * 10 + (3 >= 4)", 10.0f},
        {"1 <> 1", 0.0f},
        {"sqrt(16) + abs(-2) + floor(2.5) + ceil(2.5) + round(2.5)", 14.0f},
        {"min(1, 3) + max(1, 3)", 4.0f},
        {"16777217", 16777216.0f},
        {".5", 0.5f},
        {"0.1", 0.1f},
        {"x ;+ 1", std::nanf("")}, // no variables in a constant formula: fails below
    };
    for (const SCase& entry : cases) {
        SCOPED_TRACE(entry.text);
        const std::unique_ptr<IConstant> constant(CreateConstantFromFormula(entry.text));
        // NaN in the table marks a formula that must not build. It needs isnan, because NaN is
        // unequal even to itself.
        if (std::isnan(entry.value)) {
            EXPECT_EQ(constant, nullptr);
            continue;
        }
        ASSERT_NE(constant, nullptr);
        EXPECT_EQ(constant->GetValue(), entry.value);
    }
}

TEST(FormulaBuilder, LibraryCallsEvaluateTheLibraryFunctions) {
    // Names and functions are parallel lists: an entry must stand at the same index in both, and
    // the loop bound of 13 has to change along with them.
    const char* const names[] = {"exp", "log", "cosh",  "sinh", "tanh",  "sqrt", "cos",
                                 "sin", "tan", "floor", "ceil", "round", "abs"};
    const IFunction* const functions[] = {
        &GetExpFunction(),        &GetLogFunction(),   &GetCoshFunction(), &GetSinhFunction(), &GetTanhFunction(),
        &GetSquareRootFunction(), &GetCosFunction(),   &GetSinFunction(),  &GetTanFunction(),  &GetFloorFunction(),
        &GetCeilFunction(),       &GetRoundFunction(), &GetAbsFunction()};
    for (int index = 0; index < 13; ++index) {
        SCOPED_TRACE(names[index]);
        const std::string text = std::string(names[index]) + "(0.7)";
        const std::unique_ptr<IConstant> constant(CreateConstantFromFormula(text.c_str()));
        ASSERT_NE(constant, nullptr);
        // The expected value comes from the library function itself, so the comparison can be
        // exact. 0.7 is positive, which keeps log and sqrt from returning NaN, a value that would
        // fail this check.
        EXPECT_EQ(constant->GetValue(), functions[index]->GetValue(0.7f));
    }
}

TEST(FormulaBuilder, BuildsNothingForWhatTheLanguageCannotCompute) {
    // The texts fail for different reasons: unknown names, dates and strings, operators without a
    // meaning here, wrong argument counts and broken syntax. "Sin" and "PI" fail because names are
    // case-sensitive.
    const char* const texts[] = {"x",      "abc",        "#2011-07-09#", "'text'", "7 % 2", "Sin(1)",
                                 "min(1)", "sqrt(1, 2)", "max(1, 2, 3)", "f()",    "",      "1 +",
                                 "5.+1",   "1 | 2",      "1 + 'a'",      "PI",     "f(1)",  "1 + #x#"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CreateConstantFromFormula(text), nullptr);
        // The variable is called q because none of the texts uses that name; with "x" as the
        // variable, the first text would build.
        EXPECT_EQ(CreateFunctionFromFormula(text, "q"), nullptr);
    }
    EXPECT_EQ(CreateConstantFromFormula(nullptr), nullptr);
}

TEST(FormulaBuilder, CurvesOfTheNamedVariable) {
    struct SCase {
        const char* text;
        const char* variable;
        float x;
        float value;
    };
    // The last column is the curve's value at x. For "-t + 1" at 3 the sign applies to t alone,
    // giving -3 + 1 = -2; "gain.db" is read as one name, point included; and in the row with &&
    // both comparisons hold at 2, which gives 1.
    const SCase cases[] = {
        {"x*x", "x", 3.0f, 9.0f},
        {"pi", "x", 7.0f, 3.1415927f},
        {"pi", "pi", 7.0f, 3.1415927f}, // "pi" is the constant even when a variable is named so
        {"sqrt(x)", "x", 9.0f, 3.0f},
        {"min(x, 0.5)", "x", 2.0f, 0.5f},
        {"-t + 1", "t", 3.0f, -2.0f},
        {"gain.db * 2", "gain.db", 1.5f, 3.0f},
        {"x > 1 && x < 3", "x", 2.0f, 1.0f},
        {"4", "x", 11.0f, 4.0f},
    };
    for (const SCase& entry : cases) {
        SCOPED_TRACE(entry.text);
        const std::unique_ptr<IFunction> function(CreateFunctionFromFormula(entry.text, entry.variable));
        ASSERT_NE(function, nullptr);
        EXPECT_EQ(function->GetValue(entry.x), entry.value);
    }
    EXPECT_EQ(CreateFunctionFromFormula("y", "x"), nullptr);
    // The variable name is matched by case as well, so "X" is unknown when the variable is "x".
    EXPECT_EQ(CreateFunctionFromFormula("X", "x"), nullptr);
}

TEST(FormulaBuilder, AUnaryCallComposesAfterItsArgument) {
    const std::unique_ptr<IFunction> function(CreateFunctionFromFormula("sqrt(x)", "x"));
    const auto& composition = dynamic_cast<const CFunctionsComposition&>(*function);
    // The functions are applied in index order: entry 0 is the argument, here the identity for x,
    // and entry 1 is the square root of its result.
    ASSERT_EQ(composition.GetCount(), 2);
    // The composition deletes its functions, which is why it must not be given the shared library
    // instances.
    EXPECT_EQ(composition.GetOwnsFunctions(), 1);
    EXPECT_STREQ(composition.GetFunction(0)->GetTypeId(), GetIdentityFunction().GetTypeId());
    EXPECT_STREQ(composition.GetFunction(1)->GetTypeId(), GetSquareRootFunction().GetTypeId());
    // Library functions are cloned into the tree, never the shared instances.
    EXPECT_NE(composition.GetFunction(0), &GetIdentityFunction());
    EXPECT_NE(composition.GetFunction(1), &GetSquareRootFunction());
}

TEST(FormulaBuilder, OperatorsBecomeOwningCombinations) {
    const std::unique_ptr<IConstant> constant(CreateConstantFromFormula("2 - 1"));
    // A cast to a reference throws when the type is wrong, so a tree of another shape fails the
    // test here.
    const auto& combination = dynamic_cast<const CConstantsCombination&>(*constant);
    EXPECT_EQ(combination.GetOwnsFunctions(), 1);
    // Same type but another address: the combination owns its operator, so it holds a clone of the
    // shared difference function.
    EXPECT_NE(combination.GetCombineFunction(), &GetDifferenceFunction());
    EXPECT_STREQ(combination.GetCombineFunction()->GetTypeId(), GetDifferenceFunction().GetTypeId());
    // Function 1 is the left operand. The order matters for a difference: 2 - 1 would turn into 1
    // - 2 = -1 if the operands were swapped.
    EXPECT_EQ(dynamic_cast<const CConstant&>(*combination.GetFunction1()).GetValue(), 2.0f);

    // "-3" is not a negative literal. The sign is an operator, so the tree is the negate function
    // composed with the constant 3.
    const std::unique_ptr<IConstant> negated(CreateConstantFromFormula("-3"));
    const auto& composition = dynamic_cast<const CConstantComposition&>(*negated);
    EXPECT_STREQ(composition.function.GetObject()->GetTypeId(), GetNegateFunction().GetTypeId());
    EXPECT_EQ(composition.function.GetOwnership(), 1);

    // In a curve formula even a bare literal must become a curve, so "true" gives a constant
    // function and not a plain constant.
    const std::unique_ptr<IFunction> literal(CreateFunctionFromFormula("true", "x"));
    EXPECT_NE(dynamic_cast<const CConstantFunction*>(literal.get()), nullptr);
}

TEST(FormulaBuilder, SurfacesOfTwoNamedVariables) {
    struct SCase {
        const char* text;
        const char* first;
        const char* second;
        float value; // at (5, 2)
    };
    // The two variables get different values, 5 and 2, so a mix-up of their order would show: "b -
    // a" is 2 - 5 = -3, and the swapped result would be 3. The square root row is sqrt(5 + 4 * 2 -
    // 0) = sqrt(13).
    const SCase cases[] = {
        {"x - y", "x", "y", 3.0f},
        {"a", "a", "a", 5.0f}, // two variables of one name: the first
        {"b - a", "a", "b", -3.0f},
        {"max(x, y) * 2", "x", "y", 10.0f},
        {"-x + pi", "x", "y", -5.0f + 3.1415927f},
        {"sqrt(x + 4*y - 0)", "x", "y", 3.6055512f},
        {"2", "x", "y", 2.0f},
    };
    for (const SCase& entry : cases) {
        SCOPED_TRACE(entry.text);
        CBinaryFunctionFormulaBuilder builder;
        // The names have to be set before Build, which looks up the variables of the text by them.
        builder.SetVariableNames(entry.first, entry.second);
        const std::unique_ptr<IBinaryFunction> surface(builder.Build(entry.text));
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->GetValue(5.0f, 2.0f), entry.value);
    }
    CBinaryFunctionFormulaBuilder defaults;
    EXPECT_STREQ(defaults.GetFirstVariableName(), "x");
    EXPECT_STREQ(defaults.GetSecondVariableName(), "y");
    // A unary operator on a surface gives a composition, as with curves, but of the class made for
    // two variables.
    const std::unique_ptr<IBinaryFunction> negated(defaults.Build("-y"));
    EXPECT_NE(dynamic_cast<const CBinaryFunctionComposition*>(negated.get()), nullptr);
    EXPECT_EQ(defaults.Build("z"), nullptr);
}

TEST(FormulaBuilder, ABuilderServesSeveralBuildsInTurn) {
    CFunctionFormulaBuilder builder;
    EXPECT_STREQ(builder.GetVariableName(), "x");
    const std::unique_ptr<IFunction> first(builder.Build("x + 1"));
    // The failed build between two good ones must neither harm the first function nor spoil the
    // builder for the next text.
    EXPECT_EQ(builder.Build("x +"), nullptr);
    builder.SetVariableName("t");
    const std::unique_ptr<IFunction> second(builder.Build("t * 3"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The first function still computes 1 + 1 = 2 although the builder's variable was renamed
    // after it was built.
    EXPECT_EQ(first->GetValue(1.0f), 2.0f);
    EXPECT_EQ(second->GetValue(2.0f), 6.0f);
    // The new name replaces the old one, so "x" is unknown once the variable is "t".
    EXPECT_EQ(builder.Build("x"), nullptr);
}

TEST(FormulaBuilder, NumbersAreReadWithAPointWhateverTheLocale) {
    const OrvikTest::CCommaDecimalLocale comma;
    // Without a comma locale in force the test would pass and prove nothing, so it stops here if
    // the switch failed.
    ASSERT_TRUE(comma.IsActive());
    const std::unique_ptr<IConstant> constant(CreateConstantFromFormula("2.5 + .25"));
    ASSERT_NE(constant, nullptr);
    // Number parsing that follows the locale would stop at the point and read 2.5 as 2. Both
    // literals are exact in binary, so the sum is exactly 2.75.
    EXPECT_EQ(constant->GetValue(), 2.75f);
}

TEST(FormulaBuilder, HugeNumbersNarrowToInfinity) {
    // 400 nines are close to 1e400, past the range of double (about 1.8e308) as well as float.
    // Such a literal must still build and give infinity.
    const std::string digits(400, '9');
    const std::unique_ptr<IConstant> constant(CreateConstantFromFormula(digits.c_str()));
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->GetValue(), INFINITY);
}

TEST(FormulaBuilder, TheBuiltTreeCopiesDeeply) {
    const std::unique_ptr<IFunction> function(CreateFunctionFromFormula("sin(x) * 2 + min(x, 1)", "x"));
    ASSERT_NE(function, nullptr);
    const std::unique_ptr<IFunction> copy(function->Clone());
    EXPECT_EQ(copy->GetValue(0.5f), function->GetValue(0.5f));
    // Checks the copy against the formula worked out directly, since comparing it only with the
    // original would miss an error both share. At 0.5 the min picks x, hence the last term.
    EXPECT_EQ(copy->GetValue(0.5f), std::sin(0.5f) * 2.0f + 0.5f);
}

// Under the address sanitizer these also show that a failed build leaves nothing behind.
TEST(FormulaBuilder, AFailureDeepInTheTreeBuildsNothing) {
    // Each text joins parts that could be built with one that cannot: nope, 'a', the % operation,
    // #d# or f(). The failure has to travel up through the operators and calls around it until the
    // whole result is null.
    const char* const texts[] = {"1 + 2 * (3 - nope)", "sin(cos(1) + 'a')", "min(1, 2) + max(3, 1 % 2)", "-(1 + #d#)",
                                 "!(2 ^ f())"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CreateConstantFromFormula(text), nullptr);
    }
}

TEST(FormulaBuilder, RefusesFormulasNestedPastTheLimits) {
    std::string chain = "1";
    // The loop starts at 1 because the chain already holds one literal, so it ends with as many
    // ones as the depth limit. Sums group from the left, so each further "+1" adds a level:
    // "1+1+1" is (1+1)+1, three levels deep.
    for (int index = 1; index < Formula::kMaximumSyntaxTreeDepth; ++index)
        chain += "+1";
    const std::unique_ptr<IConstant> longest(CreateConstantFromFormula(chain.c_str()));
    ASSERT_NE(longest, nullptr);
    EXPECT_EQ(longest->GetValue(), static_cast<float>(Formula::kMaximumSyntaxTreeDepth));
    // One more term takes the tree a level past the limit, and the build returns null.
    chain += "+1";
    EXPECT_EQ(CreateConstantFromFormula(chain.c_str()), nullptr);

    // Parentheses have a limit of their own: exactly this many pairs around a literal still build,
    // and one pair more is refused.
    const int depth = Formula::kMaximumParenthesisDepth;
    const std::string nested = std::string(depth, '(') + "2" + std::string(depth, ')');
    const std::unique_ptr<IConstant> deepest(CreateConstantFromFormula(nested.c_str()));
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->GetValue(), 2.0f);
    const std::string deeper = "(" + nested + ")";
    EXPECT_EQ(CreateConstantFromFormula(deeper.c_str()), nullptr);
}
