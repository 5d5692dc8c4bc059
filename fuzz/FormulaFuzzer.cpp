// Fuzz target of the formula language: any text built by every formula builder, plain and
// parametrized. Whatever builds must evaluate, copy and take parameters; a constant formula must
// mean the same as a curve or a surface.
#include "FuzzCheck.h"
#include "FuzzOutput.h"
#include "Orvik/Math/BinaryLibraryFunction.h"
#include "Orvik/Math/FormulaBuilder.h"
#include "Orvik/Math/LibraryFunction.h"
#include "Orvik/Math/ParametrizedFormulaBuilder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Orvik::Math;

using OrvikFuzz::Check;

// Equal values, NaN included: the same formula computed the same way gives the same bits.
bool SameValue(float first, float second) { return first == second || (std::isnan(first) && std::isnan(second)); }

// The names an iterator yields; deletes the iterator.
std::vector<std::string> Names(Orvik::Containers::IConstValueIterator<const char*>* created) {
    const std::unique_ptr<Orvik::Containers::IConstValueIterator<const char*>> iterator(created);
    std::vector<std::string> names;
    for (iterator->First(); !iterator->IsDone(); iterator->Next())
        names.push_back(iterator->GetCurrent());
    return names;
}

// Sets every parameter the formula names, then evaluates it and a copy of it.
template <class T, class Evaluate> void ExerciseParameters(TIParametrizedFunction<T>& formula, Evaluate evaluate) {
    for (const std::string& name : Names(formula.CreateParametersIterator()))
        Check(formula.SetParameter(name.c_str(), 0.5f), "every listed value parameter can be set");
    for (const std::string& name : Names(formula.CreateFunctionParametersIterator())) {
        Check(formula.SetFunctionParameter(name.c_str(), GetSquareFunction()), "every function parameter can be set");
        Check(formula.SetFunctionParameter(name.c_str(), GetSinFunction()), "a function parameter can be set again");
    }
    for (const std::string& name : Names(formula.CreateBinaryFunctionParametersIterator())) {
        Check(formula.SetBinaryFunctionParameter(name.c_str(), GetMaxFunction()), "every binary parameter can be set");
        Check(formula.SetBinaryFunctionParameter(name.c_str(), GetSumFunction()),
              "a binary parameter can be set again");
    }

    Check(!formula.SetParameter(nullptr, 1.0f), "a null name is no parameter");
    const std::unique_ptr<T> copy(formula.GetFunction()->Clone());
    Check(SameValue(evaluate(*copy), evaluate(*formula.GetFunction())), "a copy evaluates as its source");
}

} // namespace

// Once per process: the parser's error reports that libFuzzer throws away go out in blocks.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    OrvikFuzz::BufferDiscardedOutput(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kMaximumInput = 1 << 16;
    if (size > kMaximumInput)
        return 0;
    // Formulas are NUL-terminated texts: what follows a NUL is not part of the formula.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* formula = text.c_str();

    const std::unique_ptr<IConstant> constant(CreateConstantFromFormula(formula));
    const std::unique_ptr<IFunction> curve(CreateFunctionFromFormula(formula, "x"));
    CBinaryFunctionFormulaBuilder surfaces;
    const std::unique_ptr<IBinaryFunction> surface(surfaces.Build(formula));

    // A formula of no variable is also a curve and a surface with the same value everywhere.
    if (constant) {
        Check(curve != nullptr, "a constant formula builds as a curve");
        Check(surface != nullptr, "a constant formula builds as a surface");
        const float value = constant->GetValue();
        Check(SameValue(curve->GetValue(0.25f), value), "a constant formula's curve is constant");
        Check(SameValue(surface->GetValue(-3.0f, 7.0f), value), "a constant formula's surface is constant");
        const std::unique_ptr<IConstant> copy(constant->Clone());
        Check(SameValue(copy->GetValue(), value), "a constant's copy has its value");
    }
    // A curve of x is a surface whose y is ignored.
    if (curve) {
        Check(surface != nullptr, "a curve of x builds as a surface of x and y");
        for (const float x : {-1.5f, 0.0f, 2.0f})
            Check(SameValue(surface->GetValue(x, 11.0f), curve->GetValue(x)), "a curve of x ignores y as a surface");
        const std::unique_ptr<IFunction> copy(curve->Clone());
        Check(SameValue(copy->GetValue(0.5f), curve->GetValue(0.5f)), "a curve's copy evaluates as it");
    }
    if (surface) {
        const std::unique_ptr<IBinaryFunction> copy(surface->Clone());
        Check(SameValue(copy->GetValue(1.0f, 2.0f), surface->GetValue(1.0f, 2.0f)), "a surface's copy evaluates as it");
    }

    // Parametrized builds accept everything the plain ones do, and names besides.
    const std::unique_ptr<TIParametrizedFunction<IConstant>> parametrizedConstant(
        CreateParametrizedConstantFromFormula(formula));
    const std::unique_ptr<TIParametrizedFunction<IFunction>> parametrizedCurve(
        CreateParametrizedFunctionFromFormula(formula, "x"));
    const std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> parametrizedSurface(
        CreateParametrizedBinaryFunctionFromFormula(formula, "x", "y"));
    Check(!constant || parametrizedConstant, "a constant formula builds parametrized");
    Check(!curve || parametrizedCurve, "a curve builds parametrized");
    Check(!surface || parametrizedSurface, "a surface builds parametrized");
    if (parametrizedConstant) {
        if (constant)
            Check(SameValue(parametrizedConstant->GetFunction()->GetValue(), constant->GetValue()),
                  "a formula without parameters means the same parametrized");
        ExerciseParameters(*parametrizedConstant, [](const IConstant& f) { return f.GetValue(); });
    }
    if (parametrizedCurve)
        ExerciseParameters(*parametrizedCurve, [](const IFunction& f) { return f.GetValue(0.75f); });
    if (parametrizedSurface)
        ExerciseParameters(*parametrizedSurface, [](const IBinaryFunction& f) { return f.GetValue(0.75f, -2.0f); });
    return 0;
}
