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

// A library name is a library call, whether or not its argument builds: a failed argument fails
// the whole build, so it is never built again as a parameter's argument.
template <class T>
const IFunction* TParametrizedFunctionFormulaBuilder<T>::CreateCalledFunction(const CSyntaxNode& node) {
    if (const IFunction* known = TFormulaBuilderOf<T>::Type::CreateCalledFunction(node))
        return known;
    const char* name = node.GetText();
    if (!HasText(name) || m_target == nullptr)
        return nullptr;
    auto* proxy = new CFunctionProxy;
    m_target->GetFunctionParameterPlaceholders(name).push_back(proxy);
    return proxy;
}

template <class T>
const IBinaryFunction* TParametrizedFunctionFormulaBuilder<T>::CreateCalledBinaryFunction(const CSyntaxNode& node) {
    if (const IBinaryFunction* known = TFormulaBuilderOf<T>::Type::CreateCalledBinaryFunction(node))
        return known;
    const char* name = node.GetText();
    if (!HasText(name) || m_target == nullptr)
        return nullptr;
    auto* proxy = new CBinaryFunctionProxy;
    m_target->GetBinaryFunctionParameterPlaceholders(name).push_back(proxy);
    return proxy;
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
