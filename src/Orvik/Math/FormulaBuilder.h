// Formula builders: compile formula text into a tree of function objects, an IConstant for a
// formula without variables, an IFunction of one named variable or an IBinaryFunction of two.
// Nothing of the text or its syntax tree survives the build.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/Math/Formula/FormulaSyntax.h"
#include "Orvik/Math/Function.h"

namespace Orvik::Math {

class CConstant;
class CConstantFunction;
class CConstantBinaryFunction;

// The float nearest to pi: what the name "pi" means in every formula.
constexpr float kFormulaPi = 3.1415927f;

// The constant object a formula of kind T makes of a number: the same value for every argument.
template <class T> struct TFormulaConstantOf;
template <> struct TFormulaConstantOf<IConstant> { using Type = CConstant; };
template <> struct TFormulaConstantOf<IFunction> { using Type = CConstantFunction; };
template <> struct TFormulaConstantOf<IBinaryFunction> { using Type = CConstantBinaryFunction; };

// The abstract builder; T is IConstant, IFunction or IBinaryFunction. Every Build* operation
// returns a new T owned by the caller, or null. Builders live on the stack for a build or a few,
// so there is no virtual destructor, and no state here but the count of nodes built.
//
// Each node of the syntax tree is built at most once per build: what a node means (which function
// a call applies) is decided before its children are built, never by building them and trying
// again, so a build costs time linear in the size of the tree whether it succeeds or fails.
template <class T> class TLocalFormulaBuilder {
public:
    // Null for a null text, any syntax error, anything the builders cannot turn into a function,
    // and text nested deeper than the formula language allows.
    T* Build(const char* text);
    T* BuildNode(const Formula::CSyntaxNode& node);
    // The combination function(left child, right child); takes ownership of `function` (deleted
    // when the node does not build).
    T* BuildBinaryOperation(const Formula::CSyntaxNode& node, const IBinaryFunction* function);
    // An IDENT node with one child: the called function applied to the child.
    T* BuildFunctionCall(const Formula::CSyntaxNode& node);
    // An IDENT node with two children: the called binary function of the two children.
    T* BuildBinaryFunctionCall(const Formula::CSyntaxNode& node);

    // A PARAM node: "pi", a variable, or (in derived builders) a parameter.
    virtual T* BuildIdentifier(const Formula::CSyntaxNode& node) = 0;
    // `function` applied to the node's only child; takes ownership of `function`.
    virtual T* ComposeUnary(const Formula::CSyntaxNode& node, const IFunction* function) = 0;
    // The new function a call of one argument applies, owned by the caller: the unary library
    // function of the call's name; null for any other name.
    virtual const IFunction* CreateCalledFunction(const Formula::CSyntaxNode& node);
    // The new function a call of two arguments applies: "min" or "max"; null for any other name.
    virtual const IBinaryFunction* CreateCalledBinaryFunction(const Formula::CSyntaxNode& node);

    // The number of nodes BuildNode was asked to build since the last Build began: at most the
    // number of nodes of the tree.
    int GetBuiltNodeCount() const { return m_builtNodeCount; }

protected:
    TLocalFormulaBuilder() = default;
    TLocalFormulaBuilder(const TLocalFormulaBuilder&) = default;
    TLocalFormulaBuilder& operator=(const TLocalFormulaBuilder&) = default;
    ~TLocalFormulaBuilder() = default;

    // The identifier a PARAM node names: its only child's text; null when the node is not so.
    static const char* GetIdentifierName(const Formula::CSyntaxNode& node);
    // The built only child of a node, or null (also when the node has another number of children).
    T* BuildOnlyChild(const Formula::CSyntaxNode& node);
    // compose(function, operand) of the node's built only child, which takes both over; null, with
    // `function` deleted, when the child does not build.
    template <class Compose>
    T* ComposeOnlyChild(const Formula::CSyntaxNode& node, const IFunction* function, Compose compose);

private:
    int m_builtNodeCount = 0;
};

// Formulas without variables: numbers, "pi", operators and library calls.
class CConstantFormulaBuilder : public TLocalFormulaBuilder<IConstant> {
public:
    IConstant* BuildIdentifier(const Formula::CSyntaxNode& node) override;
    IConstant* ComposeUnary(const Formula::CSyntaxNode& node, const IFunction* function) override;
};

// Formulas of one variable, named "x" unless set.
class CFunctionFormulaBuilder : public TLocalFormulaBuilder<IFunction> {
public:
    void SetVariableName(const char* name) { m_variableName = name; }
    const char* GetVariableName() const { return m_variableName.GetText(); }

    IFunction* BuildIdentifier(const Formula::CSyntaxNode& node) override;
    IFunction* ComposeUnary(const Formula::CSyntaxNode& node, const IFunction* function) override;

private:
    Core::CCharString m_variableName = "x";
};

// Formulas of two variables, named "x" and "y" unless set: the first is the function's x, the
// second its y. When both have the same name it means the first.
class CBinaryFunctionFormulaBuilder : public TLocalFormulaBuilder<IBinaryFunction> {
public:
    void SetVariableNames(const char* first, const char* second) {
        m_firstName = first;
        m_secondName = second;
    }
    const char* GetFirstVariableName() const { return m_firstName.GetText(); }
    const char* GetSecondVariableName() const { return m_secondName.GetText(); }

    IBinaryFunction* BuildIdentifier(const Formula::CSyntaxNode& node) override;
    IBinaryFunction* ComposeUnary(const Formula::CSyntaxNode& node, const IFunction* function) override;

private:
    Core::CCharString m_firstName = "x";
    Core::CCharString m_secondName = "y";
};

// The formula as a constant; null when it does not build. The caller owns the result.
IConstant* CreateConstantFromFormula(const char* text);
// The formula as a curve of the named variable ("x" where an element names none).
IFunction* CreateFunctionFromFormula(const char* text, const char* variableName);

} // namespace Orvik::Math
