// Parametrized functions: a function built from a formula together with the placeholders that
// stand for its named value, function and binary-function parameters inside the function tree.
// Setting a parameter writes into its placeholders in place; the tree is never rebuilt.
#pragma once

#include "Orvik/Containers/CharStringHashMap.h"
#include "Orvik/Containers/Iterator.h"
#include "Orvik/Containers/StdIterator.h"
#include "Orvik/Math/Constant.h"
#include "Orvik/Math/ConstantFunction.h"
#include "Orvik/Math/FormulaBuilder.h"
#include "Orvik/Math/FunctionProxy.h"

#include <vector>

namespace Orvik::Math {

// What the users of a parametrized formula see; T is IConstant, IFunction or IBinaryFunction.
template <class T> class TIParametrizedFunction {
public:
    // The built function, owned by the parametrized function; null before one is set.
    virtual T* GetFunction() = 0;
    // Each returns true when at least one placeholder of the name took the value or function; a
    // null name, or one the formula does not use, gives false and changes nothing.
    virtual bool SetParameter(const char* name, float value) = 0;
    virtual bool SetFunctionParameter(const char* name, const IFunction& function) = 0;
    virtual bool SetBinaryFunctionParameter(const char* name, const IBinaryFunction& function) = 0;
    // New iterators over the names of each kind, owned by the caller.
    virtual Containers::IConstValueIterator<const char*>* CreateParametersIterator() const = 0;
    virtual Containers::IConstValueIterator<const char*>* CreateFunctionParametersIterator() const = 0;
    virtual Containers::IConstValueIterator<const char*>* CreateBinaryFunctionParametersIterator() const = 0;
    virtual ~TIParametrizedFunction() = default;
};

// Holds the function and, per name, its placeholders in the order the builder met them. It owns
// the maps, their keys and lists, not the placeholders: those belong to the function tree.
template <class T> class TParametrizedFunction : public TIParametrizedFunction<T> {
public:
    using ValuePlaceholder = typename TFormulaConstantOf<T>::Type;
    template <class Placeholder> using TPlaceholderMap = Containers::CCharStringHashMap<std::vector<Placeholder*>>;

    TParametrizedFunction() = default;
    TParametrizedFunction(const TParametrizedFunction&) = delete;
    TParametrizedFunction& operator=(const TParametrizedFunction&) = delete;
    ~TParametrizedFunction() override {
        // The lists go before the tree that owns what they point to.
        m_values.clear();
        m_functions.clear();
        m_binaryFunctions.clear();
        delete m_function;
    }

    // Deletes the held function, if any, and holds the new one.
    void SetFunction(T* function) {
        if (function != m_function)
            delete m_function;
        m_function = function;
    }

    // The placeholder lists, entering the name with an empty list when it is new.
    std::vector<ValuePlaceholder*>& GetParameterPlaceholders(const char* name) { return Entry(m_values, name); }
    std::vector<CFunctionProxy*>& GetFunctionParameterPlaceholders(const char* name) {
        return Entry(m_functions, name);
    }
    std::vector<CBinaryFunctionProxy*>& GetBinaryFunctionParameterPlaceholders(const char* name) {
        return Entry(m_binaryFunctions, name);
    }

    T* GetFunction() override { return m_function; }

    bool SetParameter(const char* name, float value) override {
        std::vector<ValuePlaceholder*>* placeholders = Find(m_values, name);
        if (placeholders == nullptr)
            return false;
        bool set = false;
        for (ValuePlaceholder* placeholder : *placeholders) {
            if (placeholder != nullptr) {
                placeholder->SetValue(value);
                set = true;
            }
        }
        return set;
    }

    bool SetFunctionParameter(const char* name, const IFunction& function) override {
        return SetTargets(Find(m_functions, name), function);
    }

    bool SetBinaryFunctionParameter(const char* name, const IBinaryFunction& function) override {
        return SetTargets(Find(m_binaryFunctions, name), function);
    }

    Containers::IConstValueIterator<const char*>* CreateParametersIterator() const override {
        return CreateNamesIterator(m_values);
    }
    Containers::IConstValueIterator<const char*>* CreateFunctionParametersIterator() const override {
        return CreateNamesIterator(m_functions);
    }
    Containers::IConstValueIterator<const char*>* CreateBinaryFunctionParametersIterator() const override {
        return CreateNamesIterator(m_binaryFunctions);
    }

private:
    template <class Placeholder>
    static std::vector<Placeholder*>& Entry(TPlaceholderMap<Placeholder>& map, const char* name) {
        auto found = map.find(name);
        if (found == map.end())
            found = map.emplace(Core::CCharString(name), std::vector<Placeholder*>()).first;
        return found->second;
    }

    template <class Placeholder>
    static std::vector<Placeholder*>* Find(TPlaceholderMap<Placeholder>& map, const char* name) {
        if (name == nullptr)
            return nullptr;
        const auto found = map.find(name);
        return found != map.end() ? &found->second : nullptr;
    }

    // One clone for the whole list: the first proxy owns it, the others borrow it. The borrowers
    // are retargeted first, so none is left pointing at the clone the owner releases.
    template <class Proxy, class Function>
    static bool SetTargets(std::vector<Proxy*>* placeholders, const Function& function) {
        if (placeholders == nullptr)
            return false;
        Proxy* owner = nullptr;
        for (Proxy* placeholder : *placeholders) {
            if (placeholder != nullptr) {
                owner = placeholder;
                break;
            }
        }
        if (owner == nullptr)
            return false;
        const Function* clone = function.Clone();
        for (Proxy* placeholder : *placeholders)
            if (placeholder != nullptr && placeholder != owner)
                placeholder->function.SetObject(clone, Core::TOwnership<const Function>::kNotOwned);
        owner->function.SetObject(clone, Core::TOwnership<const Function>::kOwned);
        return true;
    }

    template <class Placeholder>
    static Containers::IConstValueIterator<const char*>* CreateNamesIterator(const TPlaceholderMap<Placeholder>& map) {
        return new Containers::TStdConstValueIterator<const char*, TPlaceholderMap<Placeholder>,
                                                      Containers::CFirstAdapt>(map);
    }

    TPlaceholderMap<ValuePlaceholder> m_values;
    TPlaceholderMap<CFunctionProxy> m_functions;
    TPlaceholderMap<CBinaryFunctionProxy> m_binaryFunctions;
    T* m_function = nullptr;
};

} // namespace Orvik::Math
