// The parametrized builders' placeholders and the three entry points.
#include "Orvik/Math/ParametrizedFormulaBuilder.h"

#include <memory>

namespace Orvik::Math {

namespace {

using Formula::CSyntaxNode;

bool HasText(const char* text) { return text != nullptr && *text != '\0'; }

// Builds the text with a builder whose target is a new parametrized function; hands that function
// over on success and deletes it (with the names a partial build entered) on failure.
template <class T, class Builder> TIParametrizedFunction<T>* BuildParametrized(Builder& builder, const char* text) {
    auto parametrized = std::make_unique<TParametrizedFunction<T>>();
    builder.SetTarget(parametrized.get());
    T* function = builder.Build(text);
    builder.SetTarget(nullptr);
    if (function == nullptr)
        return nullptr;
    parametrized->SetFunction(function);
    return parametrized.release();
}

} // namespace

template <class T> T* TParametrizedFunctionFormulaBuilder<T>::BuildIdentifier(const CSyntaxNode& node) {
    if (T* known = TFormulaBuilderOf<T>::Type::BuildIdentifier(node))
        return known;
    const char* name = this->GetIdentifierName(node);
    if (!HasText(name) || m_target == nullptr)
        return nullptr;
    auto& placeholders = m_target->GetParameterPlaceholders(name);
    auto* placeholder = new typename TParametrizedFunction<T>::ValuePlaceholder(0.0f);
    placeholders.push_back(placeholder);
    return placeholder;
}

template <class T> T* TParametrizedFunctionFormulaBuilder<T>::BuildFunctionCall(const CSyntaxNode& node) {
    if (T* known = TFormulaBuilderOf<T>::Type::BuildFunctionCall(node))
        return known;
    const char* name = node.GetText();
    if (node.GetChildCount() != 1 || !HasText(name) || m_target == nullptr)
        return nullptr;
    auto& placeholders = m_target->GetFunctionParameterPlaceholders(name);
    auto* proxy = new CFunctionProxy;
    placeholders.push_back(proxy);
    return this->ComposeUnary(node, proxy);
}

template <class T> T* TParametrizedFunctionFormulaBuilder<T>::BuildBinaryFunctionCall(const CSyntaxNode& node) {
    if (T* known = TFormulaBuilderOf<T>::Type::BuildBinaryFunctionCall(node))
        return known;
    const char* name = node.GetText();
    if (node.GetChildCount() != 2 || !HasText(name) || m_target == nullptr)
        return nullptr;
    auto& placeholders = m_target->GetBinaryFunctionParameterPlaceholders(name);
    auto* proxy = new CBinaryFunctionProxy;
    placeholders.push_back(proxy);
    return this->BuildBinaryOperation(node, proxy);
}

template class TParametrizedFunctionFormulaBuilder<IConstant>;
template class TParametrizedFunctionFormulaBuilder<IFunction>;
template class TParametrizedFunctionFormulaBuilder<IBinaryFunction>;

TIParametrizedFunction<IConstant>* CreateParametrizedConstantFromFormula(const char* text) {
    TParametrizedFunctionFormulaBuilder<IConstant> builder;
    return BuildParametrized<IConstant>(builder, text);
}

TIParametrizedFunction<IFunction>* CreateParametrizedFunctionFromFormula(const char* text, const char* variableName) {
    CParametrizedFunctionFormulaBuilder builder;
    builder.SetVariableName(variableName);
    return BuildParametrized<IFunction>(builder, text);
}

TIParametrizedFunction<IBinaryFunction>* CreateParametrizedBinaryFunctionFromFormula(const char* text,
                                                                                     const char* firstVariableName,
                                                                                     const char* secondVariableName) {
    CParametrizedBinaryFunctionFormulaBuilder builder;
    builder.SetVariableNames(firstVariableName, secondVariableName);
    return BuildParametrized<IBinaryFunction>(builder, text);
}

} // namespace Orvik::Math
