// Tests that every formula builder builds each node of the syntax tree at most once, whether the
// build succeeds or fails, so the cost of a build is linear in the size of the tree: deeply nested
// calls whose innermost argument fails used to be built twice per level.
#include "Orvik/Math/FormulaBuilder.h"
#include "Orvik/Math/ParametrizedFormulaBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Orvik::Math;

namespace {

constexpr int kDepth = 64;

// `open` `depth` times, then `innermost`, then `close` `depth` times.
std::string Nested(const std::string& open, const std::string& innermost, const std::string& close, int depth) {
    std::string text;
    for (int level = 0; level < depth; ++level)
        text += open;
    text += innermost;
    for (int level = 0; level < depth; ++level)
        text += close;
    return text;
}

// The nodes of the text's syntax tree; 0 when it does not parse (nothing is built then).
int CountNodes(const std::string& text) {
    const Formula::CFormulaParse parse(text.c_str());
    if (!parse.Succeeded())
        return 0;
    int count = 0;
    std::vector<Formula::CSyntaxNode> pending{parse.GetRoot()};
    while (!pending.empty()) {
        const Formula::CSyntaxNode node = pending.back();
        pending.pop_back();
        ++count;
        for (int index = 0; index < node.GetChildCount(); ++index)
            pending.push_back(node.GetChild(index));
    }
    return count;
}

struct SOutcome {
    bool built;
    int builtNodes;
};

template <class Builder> SOutcome BuildPlain(Builder& builder, const std::string& text) {
    auto* function = builder.Build(text.c_str());
    const bool built = function != nullptr;
    delete function;
    return {built, builder.GetBuiltNodeCount()};
}

// A parametrized build as the entry points make it: the placeholders go into a target that owns
// the function once it is built.
template <class T>
SOutcome BuildParametrized(TParametrizedFunctionFormulaBuilder<T>& builder, const std::string& text) {
    TParametrizedFunction<T> target;
    builder.SetTarget(&target);
    T* function = builder.Build(text.c_str());
    builder.SetTarget(nullptr);
    target.SetFunction(function);
    return {function != nullptr, builder.GetBuiltNodeCount()};
}

// The outcome in each builder: constant, curve of x, surface of x and y, then the same three
// parametrized.
std::array<SOutcome, 6> BuildInEveryBuilder(const std::string& text) {
    CConstantFormulaBuilder constants;
    CFunctionFormulaBuilder curves;
    CBinaryFunctionFormulaBuilder surfaces;
    TParametrizedFunctionFormulaBuilder<IConstant> parametrizedConstants;
    TParametrizedFunctionFormulaBuilder<IFunction> parametrizedCurves;
    TParametrizedFunctionFormulaBuilder<IBinaryFunction> parametrizedSurfaces;
    return {BuildPlain(constants, text),
            BuildPlain(curves, text),
            BuildPlain(surfaces, text),
            BuildParametrized(parametrizedConstants, text),
            BuildParametrized(parametrizedCurves, text),
            BuildParametrized(parametrizedSurfaces, text)};
}

// Calls of library functions, parameters, "min" and "max" and parameters of two arguments, in
// turn, `depth` deep around `innermost`.
std::string EveryKindOfCall(const std::string& innermost, int depth) {
    const char* const opens[] = {"sin(", "f(", "max(", "cos(", "g(", "min(", "h(1, "};
    const char* const closes[] = {")", ")", ", 1)", ")", ")", ", x)", ")"};
    constexpr int kKinds = 7;
    std::string text;
    for (int level = 0; level < depth; ++level)
        text += opens[level % kKinds];
    text += innermost;
    for (int level = depth - 1; level >= 0; --level)
        text += closes[level % kKinds];
    return text;
}

struct SNestingCase {
    const char* what;
    std::function<std::string(int depth)> text;
    std::array<bool, 6> builds; // constant, curve, surface, then parametrized
};

} // namespace

// Each shape is built shallow first: a builder that builds nodes twice fails there, in a few
// thousand node builds, instead of never finishing the deep one.
TEST(FormulaBuildCost, EveryBuilderBuildsEachNodeAtMostOnce) {
    constexpr std::array<bool, 6> kNowhere{false, false, false, false, false, false};
    const SNestingCase cases[] = {
        {"library calls around an empty call", [](int depth) { return Nested("sin(", "", ")", depth); }, kNowhere},
        {"library calls around an empty call, without the last parenthesis",
         [](int depth) {
             const std::string text = Nested("sin(", "", ")", depth);
             return text.substr(0, text.size() - 1);
         },
         kNowhere},
        {"parameter calls around an empty call", [](int depth) { return Nested("f(", "", ")", depth); }, kNowhere},
        {"binary library calls whose first argument fails",
         [](int depth) { return Nested("max(", "sin()", ", 1)", depth); }, kNowhere},
        {"binary library calls whose second argument fails",
         [](int depth) { return Nested("min(1, ", "abs()", ")", depth); }, kNowhere},
        {"binary parameter calls whose first argument fails",
         [](int depth) { return Nested("g(", "sin()", ", 1)", depth); }, kNowhere},
        {"every kind of call around an empty call", [](int depth) { return EveryKindOfCall("abs()", depth); },
         kNowhere},
        {"library calls around a string", [](int depth) { return Nested("sin(", "'a'", ")", depth); }, kNowhere},
        {"library calls around x",
         [](int depth) { return Nested("sin(", "x", ")", depth); },
         {false, true, true, true, true, true}},
        {"library calls around pi",
         [](int depth) { return Nested("sin(", "pi", ")", depth); },
         {true, true, true, true, true, true}},
        {"parameter calls around 1",
         [](int depth) { return Nested("f(", "1", ")", depth); },
         {false, false, false, true, true, true}},
        {"every kind of call around y",
         [](int depth) { return EveryKindOfCall("y", depth); },
         {false, false, false, true, true, true}},
    };
    for (const int depth : {8, kDepth}) {
        for (const SNestingCase& nesting : cases) {
            SCOPED_TRACE(std::string(nesting.what) + ", depth " + std::to_string(depth));
            const std::string text = nesting.text(depth);
            const int nodes = CountNodes(text);
            const std::array<SOutcome, 6> outcomes = BuildInEveryBuilder(text);
            for (std::size_t builder = 0; builder < outcomes.size(); ++builder) {
                SCOPED_TRACE("builder " + std::to_string(builder));
                EXPECT_EQ(outcomes[builder].built, nesting.builds[builder]);
                ASSERT_LE(outcomes[builder].builtNodes, nodes);
            }
        }
    }
}

// A PARAM node's child is its name, read but never built.
TEST(FormulaBuildCost, TheCountStartsAgainWithEveryBuild) {
    CFunctionFormulaBuilder builder;
    EXPECT_EQ(builder.GetBuiltNodeCount(), 0);
    const std::unique_ptr<IFunction> first(builder.Build("x + 1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(builder.GetBuiltNodeCount(), 3);
    EXPECT_EQ(builder.Build("nope("), nullptr);
    EXPECT_EQ(builder.GetBuiltNodeCount(), 0);
    const std::unique_ptr<IFunction> second(builder.Build("sin(x)"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(builder.GetBuiltNodeCount(), 2);
}
