// The id strings of the capture object interfaces of params, curves, surfaces and strings, by
// which the model's object dictionary looks objects up by interface.
#pragma once

#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/StringInfo.h"
#include "Orvik/DataModel/Objects/SurfaceInfo.h"
#include "Orvik/Math/Function.h"

namespace Orvik::DataModel {

// Gives the writable and the read-only capture interface of each value kind an id of its own, by
// specialising kInterfaceId on the complete interface type. Both template arguments take part in
// the match, so the same value type with another description interface does not pick up these ids.
// A specialisation has to be declared before the first use that would instantiate the primary
// template, so code that asks for one of these ids needs this header first.
template <>
inline constexpr const char* kInterfaceId<TICaptureObject<float, Objects::IConstParamInfo>> =
    "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}";
template <>
inline constexpr const char* kInterfaceId<TIConstCaptureObject<float, Objects::IConstParamInfo>> =
    "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}";
template <>
inline constexpr const char* kInterfaceId<TICaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>> =
    "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}";
template <>
inline constexpr const char* kInterfaceId<TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>> =
    "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}";
// Differs from the curve entry in both arguments, the two-variable function and the surface
// description.
template <>
inline constexpr const char* kInterfaceId<TICaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>> =
    "{98B642F9-935C-4f63-94FD-66A23E6E11B2}";
template <>
inline constexpr const char*
    kInterfaceId<TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>> =
        "{72BCFC64-1048-4321-BA13-3A56808BD2F3}";
// Keyed on the pointer type const char* itself; another string type would not match.
template <>
inline constexpr const char* kInterfaceId<TICaptureObject<const char*, Objects::IConstStringInfo>> =
    "{1D41C51D-D802-4836-BFC9-14D33EDE6974}";
template <>
inline constexpr const char* kInterfaceId<TIConstCaptureObject<const char*, Objects::IConstStringInfo>> =
    "{30196F3F-B5D5-4571-930A-83D3F0E32D16}";

} // namespace Orvik::DataModel
