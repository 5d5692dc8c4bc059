// The binary library functions as function objects: TBinaryFunction<F> wraps one plain function
// of two floats of FunctionsLibrary behind IBinaryFunction, with its own class GUID, and the
// library keeps one shared instance of all but Module and Distance.
#pragma once

#include "Orvik/Core/Assign.h"
#include "Orvik/Math/Function.h"
#include "Orvik/Math/FunctionsLibrary.h"

#include <typeinfo>

namespace Orvik::Math {

using BinaryFunctionPointer = float (*)(float, float);

// The class GUID of TBinaryFunction<F>, one per library function.
template <BinaryFunctionPointer F> inline constexpr const char* kBinaryFunctionClassId = nullptr;

// clang-format off
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::Average> = "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::Max> = "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::Min> = "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::Sum> = "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::Difference> = "{B32E9916-D75D-4a9f-B240-C07B49A87E16}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::Product> = "{6CD1764A-CCA1-4872-B522-E5D286388A08}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::Power> = "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::Division> = "{B5669294-5F80-4c67-B405-5D4B61363532}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::Module> = "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::Distance> = "{9704DD1D-629D-45ea-AB62-D54657D47EC9}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::Equality> = "{63B8D979-D152-438a-87B6-B48231AA2B6E}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::NotEqual> = "{BA4B3571-18B4-41af-90BE-C43889CFB186}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::LowerThan> = "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::LowerThanEqual> = "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::GreaterThan> = "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::GreaterThanEqual> = "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::And> = "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::Or> = "{31547569-62DE-4f2d-817B-E272ACD7E188}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::X> = "{665E9CCB-3130-40d1-A010-CF45501EF826}";
template <> inline constexpr const char* kBinaryFunctionClassId<FunctionsLibrary::Y> = "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}";
// clang-format on

// A stateless surface: F is called directly. Objects of one class are interchangeable; the
// stored form is the class GUID with an empty content, and stored content values are ignored.
template <BinaryFunctionPointer F>
class TBinaryFunction : public IBinaryFunction, public Core::TIAssign<IBinaryFunction> {
public:
    static constexpr const char* ClassId = kBinaryFunctionClassId<F>;
    static_assert(ClassId != nullptr, "every binary library function has a class GUID");

    TBinaryFunction() = default;
    TBinaryFunction(const TBinaryFunction&) = default;

    float GetValue(float x, float y) const override { return F(x, y); }
    IBinaryFunction* Clone() const override { return new TBinaryFunction(*this); }
    // Nothing to copy: succeeds exactly when the source is of this class.
    bool AssignFrom(const IBinaryFunction& source) override { return typeid(source) == typeid(*this); }
    const char* GetTypeId() const override { return ClassId; }
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

// The shared instances, built once on first call and destroyed when the module unloads; callers
// borrow or clone them and never delete them.
const IBinaryFunction& GetAverageFunction();
const IBinaryFunction& GetMaxFunction();
const IBinaryFunction& GetMinFunction();
const IBinaryFunction& GetSumFunction();
const IBinaryFunction& GetDifferenceFunction();
const IBinaryFunction& GetProductFunction();
const IBinaryFunction& GetPowerFunction();
const IBinaryFunction& GetDivisionFunction();
const IBinaryFunction& GetEqualityFunction();
const IBinaryFunction& GetNotEqualFunction();
const IBinaryFunction& GetLowerThanFunction();
const IBinaryFunction& GetLowerThanEqualFunction();
const IBinaryFunction& GetGreaterThanFunction();
const IBinaryFunction& GetGreaterThanEqualFunction();
const IBinaryFunction& GetAndFunction();
const IBinaryFunction& GetOrFunction();
const IBinaryFunction& GetXFunction();
const IBinaryFunction& GetYFunction();

} // namespace Orvik::Math
