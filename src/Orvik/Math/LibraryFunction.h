// The unary library functions as function objects: TFunction<F> wraps one plain function of
// FunctionsLibrary behind IFunction, with its own class GUID, and the library keeps one shared
// instance of each commonly used function so that formulas and response curves need not allocate.
#pragma once

#include "Orvik/Math/Function.h"
#include "Orvik/Math/FunctionsLibrary.h"

namespace Orvik::Math {

using UnaryFunctionPointer = float (*)(float);

// The class GUID of TFunction<F>, one per library function.
template <UnaryFunctionPointer F> inline constexpr const char* kFunctionClassId = nullptr;

// clang-format off
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::Identity> = "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::Negate> = "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::Square> = "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::SquareRoot> = "{9BA5267D-D300-4315-8C25-BDF46423F139}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::Exp> = "{40211AEA-B310-4254-BE94-B7E5B99CE707}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::Log> = "{7367BBAB-A156-48b9-A512-4F1912C56839}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::NormExp> = "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::NormLog> = "{94E073D9-BACD-49be-B08C-A70980F5E84E}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::NormExp1> = "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::NormLog1> = "{10DF14BD-357A-4458-905B-369AD2FD8B21}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::NormExp2> = "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::NormLog2> = "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::NormExp3> = "{F9CA1474-22AE-400b-AFC8-D9A077738A81}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::NormLog3> = "{7F4CF089-3DF2-40e4-83F3-736603B40160}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::TodB> = "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::FromdB> = "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::Not> = "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::Cos> = "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::Sin> = "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::Tan> = "{4E0F4888-B561-4e5a-9563-315B667D1E18}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::Cosh> = "{83C7C189-D7BB-4b92-899F-892D82545E44}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::Sinh> = "{07429AE8-D018-4df8-B2F3-C9534773818F}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::Tanh> = "{37350F24-0D6A-43ac-BAF2-EC78838DA237}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::Floor> = "{D40F8690-718C-4618-8C0F-0557C0DE4093}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::Ceil> = "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::Round> = "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}";
template <> inline constexpr const char* kFunctionClassId<FunctionsLibrary::Abs> = "{7D162F87-5903-4052-9DE6-1A40211A5812}";
// clang-format on

// A stateless function object: F is a compile-time argument called directly, so evaluation is one
// virtual call and the formula. All objects of one TFunction<F> are interchangeable; the stored
// form is the class GUID with an empty content.
template <UnaryFunctionPointer F> class TFunction : public virtual IFunction {
public:
    static constexpr const char* ClassId = kFunctionClassId<F>;
    static_assert(ClassId != nullptr, "every library function has a class GUID");

    TFunction() = default;
    TFunction(const TFunction&) = default;

    float GetValue(float x) const override { return F(x); }
    IFunction* Clone() const override { return new TFunction(*this); }
    const char* GetTypeId() const override { return ClassId; }
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

// The shared instances: each is built on its first call (once, even when threads race for it),
// lives until the module unloads and is never deleted by a caller. Holders borrow or clone them.
const IFunction& GetIdentityFunction();
const IFunction& GetNegateFunction();
const IFunction& GetSquareFunction();
const IFunction& GetSquareRootFunction();
const IFunction& GetExpFunction();
const IFunction& GetLogFunction();
const IFunction& GetNormExpFunction();
const IFunction& GetNormLogFunction();
const IFunction& GetNormExp1Function();
const IFunction& GetNormLog1Function();
const IFunction& GetNormExp2Function();
const IFunction& GetNormLog2Function();
const IFunction& GetNormExp3Function();
const IFunction& GetNormLog3Function();
const IFunction& GetTodBFunction();
const IFunction& GetNotFunction();
const IFunction& GetCosFunction();
const IFunction& GetSinFunction();
const IFunction& GetTanFunction();
const IFunction& GetCoshFunction();
const IFunction& GetSinhFunction();
const IFunction& GetTanhFunction();
const IFunction& GetFloorFunction();
const IFunction& GetCeilFunction();
const IFunction& GetRoundFunction();
const IFunction& GetAbsFunction();

} // namespace Orvik::Math
