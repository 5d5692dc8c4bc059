// Tests of parametrized formulas: which names become value, function and binary-function
// parameters, how setting them reaches every use, and who owns the functions set into them.
#include "Orvik/Math/ParametrizedFormulaBuilder.h"

#include "MathTestSupport.h"

#include "Orvik/Math/BinaryLibraryFunction.h"
#include "Orvik/Math/LibraryFunction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Orvik::Math;

namespace {

using CNames = std::vector<std::string>;

// The names an iterator yields, sorted (the map's order carries no meaning).
CNames Names(Orvik::Containers::IConstValueIterator<const char*>* created) {
    // The caller hands over a raw pointer, so wrapping it first means the iterator is deleted on
    // every way out of this function.
    const std::unique_ptr<Orvik::Containers::IConstValueIterator<const char*>> iterator(created);
    CNames names;
    // Each name is copied into a std::string, so the list stays valid after the iterator, and
    // whatever its pointers refer to, is gone.
    for (iterator->First(); !iterator->IsDone(); iterator->Next())
        names.push_back(iterator->GetCurrent());
    std::sort(names.begin(), names.end());
    return names;
}

// The three helpers differ only in the iterator they request. Value, function and binary-function
// parameters are listed separately, so a test can check that a name landed in one list and not in
// the others.
template <class T> CNames ValueNames(const TIParametrizedFunction<T>& function) {
    return Names(function.CreateParametersIterator());
}
template <class T> CNames FunctionNames(const TIParametrizedFunction<T>& function) {
    return Names(function.CreateFunctionParametersIterator());
}
template <class T> CNames BinaryFunctionNames(const TIParametrizedFunction<T>& function) {
    return Names(function.CreateBinaryFunctionParametersIterator());
}

} // namespace

// An unset value parameter counts as zero, so the formula can be evaluated right after it is
// built: 0 * 3 = 0. Setting 2 gives 2 * 3 = 6, and setting -1 replaces the 2 and gives -3.
TEST(ParametrizedFormula, AValueParameterIsZeroUntilSet) {
    const std::unique_ptr<TIParametrizedFunction<IFunction>> formula(
        CreateParametrizedFunctionFromFormula("gain * x", "x"));
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(ValueNames(*formula), CNames{"gain"});
    EXPECT_TRUE(FunctionNames(*formula).empty());
    EXPECT_TRUE(BinaryFunctionNames(*formula).empty());
    EXPECT_EQ(formula->GetFunction()->GetValue(3.0f), 0.0f);
    EXPECT_TRUE(formula->SetParameter("gain", 2.0f));
    EXPECT_EQ(formula->GetFunction()->GetValue(3.0f), 6.0f);
    EXPECT_TRUE(formula->SetParameter("gain", -1.0f));
    EXPECT_EQ(formula->GetFunction()->GetValue(3.0f), -3.0f);
}

// Both uses of "a" must be set by the one call. If only one were reached, the other would still be
// zero and the sum would be 1.5 instead of 3.
TEST(ParametrizedFormula, EveryUseOfANameTakesTheValue) {
    const std::unique_ptr<TIParametrizedFunction<IConstant>> formula(CreateParametrizedConstantFromFormula("a + a"));
    ASSERT_NE(formula, nullptr);
    EXPECT_TRUE(formula->SetParameter("a", 1.5f));
    EXPECT_EQ(formula->GetFunction()->GetValue(), 3.0f);
}

// A setter reports false when the formula has no parameter of that name and kind. After all the
// refused calls "a" must still be zero, which the final 0 + 1 = 1 confirms.
TEST(ParametrizedFormula, SettingANameTheFormulaDoesNotUseChangesNothing) {
    const std::unique_ptr<TIParametrizedFunction<IConstant>> formula(CreateParametrizedConstantFromFormula("a + 1"));
    ASSERT_NE(formula, nullptr);
    EXPECT_FALSE(formula->SetParameter("b", 5.0f));
    EXPECT_FALSE(formula->SetParameter(nullptr, 5.0f));
    // Names are matched with their case, so "A" does not reach the parameter "a".
    EXPECT_FALSE(formula->SetParameter("A", 5.0f));
    // The name "a" exists here, but only as a value. The setters for functions and binary
    // functions must not find it.
    EXPECT_FALSE(formula->SetFunctionParameter("a", GetSquareFunction()));
    EXPECT_FALSE(formula->SetFunctionParameter(nullptr, GetSquareFunction()));
    EXPECT_FALSE(formula->SetBinaryFunctionParameter("a", GetMaxFunction()));
    EXPECT_FALSE(formula->SetBinaryFunctionParameter(nullptr, GetMaxFunction()));
    EXPECT_EQ(formula->GetFunction()->GetValue(), 1.0f);
}

// Until it is set, f returns its argument, so at x = 1 the sum is 1 + 2 = 3. With the square it
// becomes 1 + 4 = 5, and at x = 2 it is 4 + 16 = 20, so both uses follow the one setting.
TEST(ParametrizedFormula, AFunctionParameterPassesItsArgumentThroughUntilSet) {
    const std::unique_ptr<TIParametrizedFunction<IFunction>> formula(
        CreateParametrizedFunctionFromFormula("f(x) + f(2*x)", "x"));
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(FunctionNames(*formula), CNames{"f"});
    EXPECT_TRUE(ValueNames(*formula).empty());
    EXPECT_EQ(formula->GetFunction()->GetValue(1.0f), 3.0f);
    EXPECT_TRUE(formula->SetFunctionParameter("f", GetSquareFunction()));
    EXPECT_EQ(formula->GetFunction()->GetValue(1.0f), 5.0f);
    EXPECT_EQ(formula->GetFunction()->GetValue(2.0f), 20.0f);
}

// One clone serves every use of the name: the first use owns it, so it is deleted exactly once
// when the name is set again and when the formula goes.
TEST(ParametrizedFormula, AFunctionSetIntoANameIsClonedOnceAndFreedOnce) {
    using OrvikTest::CLinearFunction;
    // The counts below are compared with this starting value, so instances alive before the test
    // do not matter.
    const int before = CLinearFunction::liveCount;
    {
        // The inner block ends the life of the formula, the copy and both local functions before
        // the last count is taken.
        const std::unique_ptr<TIParametrizedFunction<IFunction>> formula(
            CreateParametrizedFunctionFromFormula("f(x) + f(x) * f(1)", "x"));
        ASSERT_NE(formula, nullptr);
        // This function yields 1 + 2 * x, so f(2) = 5 and f(1) = 3, and the formula gives 5 + 5 *
        // 3 = 20.
        const CLinearFunction first(1.0f, 2.0f);
        EXPECT_TRUE(formula->SetFunctionParameter("f", first));
        EXPECT_EQ(CLinearFunction::liveCount, before + 2); // `first` and its one clone
        EXPECT_EQ(formula->GetFunction()->GetValue(2.0f), 5.0f + 5.0f * 3.0f);
        // This one yields 3 * x, so f(2) = 6 and f(1) = 3.
        const CLinearFunction second(0.0f, 3.0f);
        EXPECT_TRUE(formula->SetFunctionParameter("f", second));
        // The three are `first`, `second` and the clone of `second`. A clone for each of the three
        // uses, or an old clone left behind, would raise the count.
        EXPECT_EQ(CLinearFunction::liveCount, before + 3); // the first clone is gone
        EXPECT_EQ(formula->GetFunction()->GetValue(2.0f), 6.0f + 6.0f * 3.0f);
        // A copy of the tree owns copies of its own.
        const std::unique_ptr<IFunction> copy(formula->GetFunction()->Clone());
        // The value is 6 + 6 * 3 = 24, the same as in the tree it was cloned from.
        EXPECT_EQ(copy->GetValue(2.0f), 24.0f);
    }
    // The copy is destroyed before the formula. If the two shared a clone it would be deleted
    // twice, and if either failed to delete its own the count would stay above the start.
    EXPECT_EQ(CLinearFunction::liveCount, before);
}

// An unset binary function returns the mean of its arguments, here (1 + 3) / 2 = 2. The maximum
// then gives 3, and the difference gives 1 - 3 = -2, which also shows that the arguments keep
// their order.
TEST(ParametrizedFormula, ABinaryFunctionParameterAveragesUntilSet) {
    const std::unique_ptr<TIParametrizedFunction<IConstant>> formula(
        CreateParametrizedConstantFromFormula("mix(1, 3)"));
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(BinaryFunctionNames(*formula), CNames{"mix"});
    EXPECT_EQ(formula->GetFunction()->GetValue(), 2.0f);
    EXPECT_TRUE(formula->SetBinaryFunctionParameter("mix", GetMaxFunction()));
    EXPECT_EQ(formula->GetFunction()->GetValue(), 3.0f);
    EXPECT_TRUE(formula->SetBinaryFunctionParameter("mix", GetDifferenceFunction()));
    EXPECT_EQ(formula->GetFunction()->GetValue(), -2.0f);

    // With two arguments "min" is a library function, so it is resolved while building and is not
    // offered as a parameter.
    const std::unique_ptr<TIParametrizedFunction<IConstant>> library(
        CreateParametrizedConstantFromFormula("min(1, 3)"));
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(BinaryFunctionNames(*library).empty());
    EXPECT_EQ(library->GetFunction()->GetValue(), 1.0f);
}

// A name is looked up together with the way it is used. "sqrt" with two arguments and "min" with
// one do not match the library, so they become parameters, while "pi" and the variable "x" do not.
// A name that is used both bare and with an argument, such as "f", appears in two lists, and
// repeated uses such as "h" appear once.
TEST(ParametrizedFormula, OnlyTheLibraryTablesDecideWhatIsAParameter) {
    struct SCase {
        const char* text;
        CNames values;
        CNames functions;
        CNames binaryFunctions;
    };
    const SCase cases[] = {
        {"sqrt(a, b)", {"a", "b"}, {}, {"sqrt"}},
        {"min(a)", {"a"}, {"min"}, {}},
        {"pi * r", {"r"}, {}, {}},
        {"f + f(x)", {"f"}, {"f"}, {}},
        {"sin(x) + Sin(x)", {}, {"Sin"}, {}},
        {"g(h(x), k) + h(1)", {"k"}, {"h"}, {"g"}},
        {"3", {}, {}, {}},
    };
    for (const SCase& entry : cases) {
        SCOPED_TRACE(entry.text);
        const std::unique_ptr<TIParametrizedFunction<IFunction>> formula(
            CreateParametrizedFunctionFromFormula(entry.text, "x"));
        ASSERT_NE(formula, nullptr);
        EXPECT_EQ(ValueNames(*formula), entry.values);
        EXPECT_EQ(FunctionNames(*formula), entry.functions);
        EXPECT_EQ(BinaryFunctionNames(*formula), entry.binaryFunctions);
    }
    // The variable is whatever name the caller passes. Here "r" is the variable, so the formula
    // that had a value parameter in the table above now has none.
    const std::unique_ptr<TIParametrizedFunction<IFunction>> radius(
        CreateParametrizedFunctionFromFormula("pi * r", "r"));
    ASSERT_NE(radius, nullptr);
    EXPECT_TRUE(ValueNames(*radius).empty());
    EXPECT_EQ(radius->GetFunction()->GetValue(2.0f), 2.0f * 3.1415927f);
}

TEST(ParametrizedFormula, SurfacesTakeParametersToo) {
    const std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> formula(
        CreateParametrizedBinaryFunctionFromFormula("k * blend(u, v) + shape(u)", "u", "v"));
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(ValueNames(*formula), CNames{"k"});
    EXPECT_EQ(FunctionNames(*formula), CNames{"shape"});
    EXPECT_EQ(BinaryFunctionNames(*formula), CNames{"blend"});
    // With nothing set, k is 0, blend is the mean of 4 and 2, and shape passes u through.
    EXPECT_EQ(formula->GetFunction()->GetValue(4.0f, 2.0f), 4.0f); // 0 * 3 + 4
    EXPECT_TRUE(formula->SetParameter("k", 2.0f));
    EXPECT_TRUE(formula->SetBinaryFunctionParameter("blend", GetProductFunction()));
    EXPECT_TRUE(formula->SetFunctionParameter("shape", GetNegateFunction()));
    EXPECT_EQ(formula->GetFunction()->GetValue(4.0f, 2.0f), 12.0f); // 2 * 8 - 4
}

// Every text must fail in all three creators, including those where a valid parameter comes before
// the error, as in "f(x) + 'text'". Calls with no argument or with three fit neither kind of
// function parameter.
TEST(ParametrizedFormula, AFormulaThatDoesNotBuildLeavesNothing) {
    const char* const texts[] = {"a +", "f(x) + 'text'", "g(a, b) % 2", "f()", "h(1, 2, 3)", "k + #date#", ""};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CreateParametrizedConstantFromFormula(text), nullptr);
        EXPECT_EQ(CreateParametrizedFunctionFromFormula(text, "x"), nullptr);
        EXPECT_EQ(CreateParametrizedBinaryFunctionFromFormula(text, "x", "y"), nullptr);
    }
    EXPECT_EQ(CreateParametrizedConstantFromFormula(nullptr), nullptr);
}

// Parameters need a target to be recorded in. Without one an unknown name makes the build fail
// with null, while a formula made only of library functions and the variable still builds.
TEST(ParametrizedFormula, ABuilderWithoutATargetBuildsLikeItsBase) {
    CParametrizedFunctionFormulaBuilder builder;
    EXPECT_EQ(builder.GetTarget(), nullptr);
    EXPECT_EQ(builder.Build("gain * x"), nullptr);
    EXPECT_EQ(builder.Build("f(x)"), nullptr);
    EXPECT_EQ(builder.Build("g(x, 1)"), nullptr);
    const std::unique_ptr<IFunction> plain(builder.Build("sin(x) + min(x, 2)"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetValue(0.0f), 0.0f);
}

// The created constants are handed over as raw pointers and nothing here deletes them, so the
// holder has to own them and drop the first when the second arrives.
TEST(ParametrizedFormula, SetFunctionReplacesTheHeldFunction) {
    TParametrizedFunction<IConstant> parametrized;
    EXPECT_EQ(parametrized.GetFunction(), nullptr);
    parametrized.SetFunction(CreateConstantFromFormula("1"));
    parametrized.SetFunction(CreateConstantFromFormula("2"));
    ASSERT_NE(parametrized.GetFunction(), nullptr);
    EXPECT_EQ(parametrized.GetFunction()->GetValue(), 2.0f);
    // Passing in the pointer already held must not delete it, or the read below would use a
    // destroyed object.
    parametrized.SetFunction(parametrized.GetFunction()); // the same object stays
    EXPECT_EQ(parametrized.GetFunction()->GetValue(), 2.0f);
}
