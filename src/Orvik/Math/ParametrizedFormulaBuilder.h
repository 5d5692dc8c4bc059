// Builders of parametrized formulas: names other than the variables and "pi" become value
// parameters, unknown calls of one or two arguments become function parameters, each use with a
// placeholder of its own that the parametrized function fills later.
#pragma once

#include "Orvik/Math/FormulaBuilder.h"
#include "Orvik/Math/ParametrizedFunction.h"

namespace Orvik::Math {

// The formula builder of each kind that a parametrized builder extends.
template <class T> struct TFormulaBuilderOf;
template <> struct TFormulaBuilderOf<IConstant> { using Type = CConstantFormulaBuilder; };
template <> struct TFormulaBuilderOf<IFunction> { using Type = CFunctionFormulaBuilder; };
template <> struct TFormulaBuilderOf<IBinaryFunction> { using Type = CBinaryFunctionFormulaBuilder; };

// Enters the placeholders it makes into the target, which it does not own. Without a target it
// builds as its base builder does.
template <class T> class TParametrizedFunctionFormulaBuilder : public TFormulaBuilderOf<T>::Type {
public:
    void SetTarget(TParametrizedFunction<T>* target) { m_target = target; }
    TParametrizedFunction<T>* GetTarget() const { return m_target; }

    T* BuildIdentifier(const Formula::CSyntaxNode& node) override;
    // A name the base builder does not call becomes a function parameter: a new placeholder,
    // entered into the target before the call's arguments are built.
    const IFunction* CreateCalledFunction(const Formula::CSyntaxNode& node) override;
    const IBinaryFunction* CreateCalledBinaryFunction(const Formula::CSyntaxNode& node) override;

private:
    TParametrizedFunction<T>* m_target = nullptr;
};

using CParametrizedFunctionFormulaBuilder = TParametrizedFunctionFormulaBuilder<IFunction>;
using CParametrizedBinaryFunctionFormulaBuilder = TParametrizedFunctionFormulaBuilder<IBinaryFunction>;

// Each returns a new parametrized function owned by the caller, or null when the formula does not
// build.
TIParametrizedFunction<IConstant>* CreateParametrizedConstantFromFormula(const char* text);
TIParametrizedFunction<IFunction>* CreateParametrizedFunctionFromFormula(const char* text, const char* variableName);
TIParametrizedFunction<IBinaryFunction>* CreateParametrizedBinaryFunctionFromFormula(const char* text,
                                                                                     const char* firstVariableName,
                                                                                     const char* secondVariableName);

} // namespace Orvik::Math
