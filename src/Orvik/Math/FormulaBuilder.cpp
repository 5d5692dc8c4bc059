// The formula builders: the walk over the syntax tree that turns every node into library
// functions, combinations, compositions and constants.
#include "Orvik/Math/FormulaBuilder.h"

#include "Orvik/Core/ClassicNumbers.h"
#include "Orvik/Math/BinaryFunctionComposition.h"
#include "Orvik/Math/BinaryLibraryFunction.h"
#include "Orvik/Math/Constant.h"
#include "Orvik/Math/ConstantComposition.h"
#include "Orvik/Math/ConstantFunction.h"
#include "Orvik/Math/FunctionsAggregate.h"
#include "Orvik/Math/FunctionsCombination.h"
#include "Orvik/Math/LibraryFunction.h"

#include <cstring>
#include <memory>

namespace Orvik::Math {

namespace {

using Formula::CSyntaxNode;
using Formula::EToken;

// The combination a formula of kind T makes of a two-operand operator.
template <class T> struct TCombinationOf;
template <> struct TCombinationOf<IConstant> { using Type = CConstantsCombination; };
template <> struct TCombinationOf<IFunction> { using Type = CFunctionsCombination; };
template <> struct TCombinationOf<IBinaryFunction> { using Type = CBinaryFunctionsCombination; };

// The table keeps accessors instead of objects, so a function is fetched only when an operator
// node is met. BuildNode clones what the accessor returns, because the combination it goes into
// deletes its function.
struct SBinaryOperator {
    EToken token;
    const IBinaryFunction& (*sharedInstance)();
};

// Searched from the top by BuildNode after its switch. An operator token without a row here makes
// the whole formula build null.
const SBinaryOperator kBinaryOperators[] = {
    {EToken::Or, GetOrFunction},
    {EToken::And, GetAndFunction},
    {EToken::Equals, GetEqualityFunction},
    {EToken::NotEquals, GetNotEqualFunction},
    {EToken::LowerThan, GetLowerThanFunction},
    {EToken::LowerThanEqual, GetLowerThanEqualFunction},
    {EToken::GreaterThan, GetGreaterThanFunction},
    {EToken::GreaterThanEqual, GetGreaterThanEqualFunction},
    {EToken::Plus, GetSumFunction},
    {EToken::Minus, GetDifferenceFunction},
    {EToken::Mult, GetProductFunction},
    {EToken::Div, GetDivisionFunction},
    {EToken::Pow, GetPowerFunction},
};

struct SNamedFunction {
    const char* name;
    const IFunction& (*sharedInstance)();
};

// The library functions a formula may call by name (exact, case-sensitive).
const SNamedFunction kCallableFunctions[] = {
    {"exp", GetExpFunction},   {"log", GetLogFunction},         {"cosh", GetCoshFunction}, {"sinh", GetSinhFunction},
    {"tanh", GetTanhFunction}, {"sqrt", GetSquareRootFunction}, {"cos", GetCosFunction},   {"sin", GetSinFunction},
    {"tan", GetTanFunction},   {"floor", GetFloorFunction},     {"ceil", GetCeilFunction}, {"round", GetRoundFunction},
    {"abs", GetAbsFunction},
};

// A null text matches no name, so callers may pass GetText() or GetIdentifierName() unchecked.
// `name` goes straight to strcmp and must not be null.
bool IsNamed(const char* text, const char* name) { return text != nullptr && std::strcmp(text, name) == 0; }

// A number literal as a constant of kind T; null when the conversion reads nothing.
template <class T> T* BuildNumber(const CSyntaxNode& node) {
    const char* text = node.GetText();
    if (text == nullptr)
        return nullptr;
    char* end = nullptr;
    const double value = Core::ParseDoubleClassic(text, &end);
    if (end == text)
        return nullptr;
    // The literal is read as a double and narrowed here, so integers above 2^24 may be rounded:
    // "16777217" becomes 16777216.0f.
    return new typename TFormulaConstantOf<T>::Type(static_cast<float>(value));
}

} // namespace

template <class T> T* TLocalFormulaBuilder<T>::Build(const char* text) {
    // Reset before the null check, so that GetBuiltNodeCount gives 0 after a null text and not the
    // count of the previous build.
    m_builtNodeCount = 0;
    if (text == nullptr)
        return nullptr;
    // Parsing and building both allocate. An exception from either ends here as null, and
    // unwinding frees the partial subtrees, which the build functions hold in unique_ptrs.
    try {
        // Nodes are valid only while their parse lives, so `parse` has to stay in scope until
        // BuildNode has returned.
        const Formula::CFormulaParse parse(text);
        // This check also bounds the recursion below: a parse succeeds only when its tree is at
        // most kMaximumSyntaxTreeDepth nodes deep, and BuildNode goes down one level per node.
        if (!parse.Succeeded())
            return nullptr;
        return BuildNode(parse.GetRoot());
    } catch (...) {
        return nullptr;
    }
}

// Recursive dispatch on the node's token; a null from any child makes its parent null too, up to
// the root. For T = IFunction, a PLUS node over INTEGER 1 and PARAM x passes the switch, finds its
// row in kBinaryOperators and becomes a combination of a constant 1, a cloned identity and a
// cloned sum.
template <class T> T* TLocalFormulaBuilder<T>::BuildNode(const CSyntaxNode& node) {
    ++m_builtNodeCount;
    // A null node has type 0, which matches neither a case nor a table row, so it builds null
    // without a test of its own.
    const auto token = static_cast<EToken>(node.GetType());
    switch (token) {
    case EToken::Param:
        return BuildIdentifier(node);
    case EToken::Negate:
        // The clone passes to ComposeUnary, which has to delete it even when the operand does not
        // build.
        return ComposeUnary(node, GetNegateFunction().Clone());
    case EToken::Not:
        return ComposeUnary(node, GetNotFunction().Clone());
    case EToken::Integer:
    case EToken::Float:
        return BuildNumber<T>(node);
    case EToken::Boolean:
        // Truth values are the floats 1 and 0. The comparison is exact, so a text other than
        // "true" gives 0.
        return new typename TFormulaConstantOf<T>::Type(IsNamed(node.GetText(), "true") ? 1.0f : 0.0f);
    case EToken::Ident:
        // The number of arguments selects the set of names searched. With the lookups of this
        // class, "abs" with two arguments or "min" with one builds null.
        switch (node.GetChildCount()) {
        case 1:
            return BuildFunctionCall(node);
        case 2:
            return BuildBinaryFunctionCall(node);
        default:
            return nullptr;
        }
    default:
        break;
    }
    for (const SBinaryOperator& entry : kBinaryOperators)
        if (entry.token == token)
            return BuildBinaryOperation(node, entry.sharedInstance().Clone());
    // STRING, DATETIME and MOD build nothing.
    return nullptr;
}

template <class T>
T* TLocalFormulaBuilder<T>::BuildBinaryOperation(const CSyntaxNode& node, const IBinaryFunction* function) {
    // Owned before the first check, so that each early return below deletes the function the
    // caller handed over.
    std::unique_ptr<const IBinaryFunction> combine(function);
    if (node.GetChildCount() != 2)
        return nullptr;
    // A left operand that fails ends the build of this node, and the right subtree is then not
    // visited.
    std::unique_ptr<T> left(BuildNode(node.GetChild(0)));
    if (!left)
        return nullptr;
    std::unique_ptr<T> right(BuildNode(node.GetChild(1)));
    if (!right)
        return nullptr;
    // The three pointers are still owned here, so a failing allocation frees them. They are
    // released only once the combination exists and has become their owner.
    auto* combination = new typename TCombinationOf<T>::Type(left.get(), right.get(), combine.get(), true);
    left.release();
    right.release();
    combine.release();
    return combination;
}

template <class T> T* TLocalFormulaBuilder<T>::BuildFunctionCall(const CSyntaxNode& node) {
    if (node.GetChildCount() != 1)
        return nullptr;
    const IFunction* called = CreateCalledFunction(node);
    if (called == nullptr)
        return nullptr;
    return ComposeUnary(node, called);
}

// A call of two arguments has the shape of an operator node, so the operator path serves both:
// max(1, 2) becomes a combination of 1, 2 and the maximum, as 1+2 becomes one of 1, 2 and the sum.
template <class T> T* TLocalFormulaBuilder<T>::BuildBinaryFunctionCall(const CSyntaxNode& node) {
    if (node.GetChildCount() != 2)
        return nullptr;
    const IBinaryFunction* called = CreateCalledBinaryFunction(node);
    if (called == nullptr)
        return nullptr;
    return BuildBinaryOperation(node, called);
}

template <class T> const IFunction* TLocalFormulaBuilder<T>::CreateCalledFunction(const CSyntaxNode& node) {
    const char* name = node.GetText();
    if (name == nullptr)
        return nullptr;
    // The match is cloned because the composition will own and delete it, while the shared
    // instance goes on serving other formulas.
    for (const SNamedFunction& entry : kCallableFunctions)
        if (std::strcmp(name, entry.name) == 0)
            return entry.sharedInstance().Clone();
    return nullptr;
}

template <class T> const IBinaryFunction* TLocalFormulaBuilder<T>::CreateCalledBinaryFunction(const CSyntaxNode& node) {
    const char* name = node.GetText();
    if (IsNamed(name, "min"))
        return GetMinFunction().Clone();
    if (IsNamed(name, "max"))
        return GetMaxFunction().Clone();
    return nullptr;
}

// The returned text belongs to the syntax tree and must not be kept beyond the parse.
template <class T> const char* TLocalFormulaBuilder<T>::GetIdentifierName(const CSyntaxNode& node) {
    if (node.GetChildCount() != 1)
        return nullptr;
    return node.GetChild(0).GetText();
}

template <class T> T* TLocalFormulaBuilder<T>::BuildOnlyChild(const CSyntaxNode& node) {
    if (node.GetChildCount() != 1)
        return nullptr;
    return BuildNode(node.GetChild(0));
}

template <class T>
template <class Compose>
T* TLocalFormulaBuilder<T>::ComposeOnlyChild(const CSyntaxNode& node, const IFunction* function, Compose compose) {
    std::unique_ptr<const IFunction> owned(function);
    std::unique_ptr<T> operand(BuildOnlyChild(node));
    if (!operand)
        return nullptr;
    // Both objects are released only after `compose` returns, so they are freed if its allocation
    // throws. A `compose` must therefore not throw once it has handed either pointer to an owner,
    // or that object would be deleted twice.
    T* composition = compose(owned.get(), operand.get());
    owned.release();
    operand.release();
    return composition;
}

// The member bodies live in this source, so another kind of T needs a line here, besides its
// TCombinationOf and TFormulaConstantOf. These lines do not instantiate the member template
// ComposeOnlyChild, which only code in this source can use.
template class TLocalFormulaBuilder<IConstant>;
template class TLocalFormulaBuilder<IFunction>;
template class TLocalFormulaBuilder<IBinaryFunction>;

// Any name but "pi" gives null, so a formula with a variable in it does not build as a constant.
IConstant* CConstantFormulaBuilder::BuildIdentifier(const CSyntaxNode& node) {
    if (IsNamed(GetIdentifierName(node), "pi"))
        return new CConstant(kFormulaPi);
    return nullptr;
}

IConstant* CConstantFormulaBuilder::ComposeUnary(const CSyntaxNode& node, const IFunction* function) {
    return ComposeOnlyChild(node, function, [](const IFunction* applied, IConstant* operand) -> IConstant* {
        return new CConstantComposition(applied, operand);
    });
}

IFunction* CFunctionFormulaBuilder::BuildIdentifier(const CSyntaxNode& node) {
    const char* name = GetIdentifierName(node);
    // Tested before the variable, so a variable that is itself named "pi" is hidden by the
    // constant.
    if (IsNamed(name, "pi"))
        return new CConstantFunction(kFormulaPi);
    // The formula "x" alone thus yields an identity the caller may delete like any other result.
    if (IsNamed(name, m_variableName.GetText()))
        return GetIdentityFunction().Clone();
    return nullptr;
}

IFunction* CFunctionFormulaBuilder::ComposeUnary(const CSyntaxNode& node, const IFunction* function) {
    return ComposeOnlyChild(node, function, [](const IFunction* applied, IFunction* operand) -> IFunction* {
        // Member 0 runs first: function(operand(x)).
        auto* composition = new CFunctionsComposition(2, true);
        composition->SetFunction(0, operand);
        composition->SetFunction(1, applied);
        return composition;
    });
}

IBinaryFunction* CBinaryFunctionFormulaBuilder::BuildIdentifier(const CSyntaxNode& node) {
    const char* name = GetIdentifierName(node);
    if (IsNamed(name, "pi"))
        return new CConstantBinaryFunction(kFormulaPi);
    if (IsNamed(name, m_firstName.GetText()))
        return GetXFunction().Clone();
    if (IsNamed(name, m_secondName.GetText()))
        return GetYFunction().Clone();
    return nullptr;
}

IBinaryFunction* CBinaryFunctionFormulaBuilder::ComposeUnary(const CSyntaxNode& node, const IFunction* function) {
    return ComposeOnlyChild(node, function, [](const IFunction* applied, IBinaryFunction* operand) -> IBinaryFunction* {
        // The operand takes both variables and the applied function takes its single result: a
        // minus before x*y negates the product.
        return new CBinaryFunctionComposition(applied, operand, true);
    });
}

// The builder ends with the call. The result does not refer to it, being made of new objects and
// clones.
IConstant* CreateConstantFromFormula(const char* text) {
    CConstantFormulaBuilder builder;
    return builder.Build(text);
}

IFunction* CreateFunctionFromFormula(const char* text, const char* variableName) {
    CFunctionFormulaBuilder builder;
    builder.SetVariableName(variableName);
    return builder.Build(text);
}

} // namespace Orvik::Math
