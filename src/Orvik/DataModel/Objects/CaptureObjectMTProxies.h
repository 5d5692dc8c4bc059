// The eight multi-thread proxies of the data model's objects: curve, surface, param and string,
// each read-only and writable.
#pragma once

#include "Orvik/DataModel/CaptureObjectMTProxy.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/ProxyValueHolders.h"
#include "Orvik/DataModel/Objects/StringInfo.h"
#include "Orvik/DataModel/Objects/SurfaceInfo.h"
#include "Orvik/Math/Function.h"

namespace Orvik::DataModel::Objects {

using IConstCaptureCurve = TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;
using ICaptureCurve = TICaptureObject<const Math::IFunction&, IConstCurveInfo>;
using IConstCaptureSurface = TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>;
using ICaptureSurface = TICaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>;
using IConstCaptureParamObject = TIConstCaptureObject<float, IConstParamInfo>;
using ICaptureParamObject = TICaptureObject<float, IConstParamInfo>;
using IConstCaptureStringObject = TIConstCaptureObject<const char*, IConstStringInfo>;
using ICaptureStringObject = TICaptureObject<const char*, IConstStringInfo>;

using CConstCurveMTProxy = TConstObjectMTProxy<IConstCaptureCurve, IConstCurveInfo, Math::IFunction>;
using CCurveMTProxy = TObjectMTProxy<ICaptureCurve, IConstCaptureCurve, IConstCurveInfo, Math::IFunction>;
using CConstSurfaceMTProxy = TConstObjectMTProxy<IConstCaptureSurface, IConstSurfaceInfo, Math::IBinaryFunction>;
using CSurfaceMTProxy = TObjectMTProxy<ICaptureSurface, IConstCaptureSurface, IConstSurfaceInfo, Math::IBinaryFunction>;
using CConstParamMTProxy =
    TConstCaptureValueMTProxy<IConstCaptureParamObject, IConstParamInfo, float, CParamFloatValueHolder>;
using CParamMTProxy =
    TCaptureValueMTProxy<ICaptureParamObject, IConstCaptureParamObject, IConstParamInfo, float, CParamFloatValueHolder>;
using CConstStringMTProxy =
    TConstCaptureValueMTProxy<IConstCaptureStringObject, IConstStringInfo, const char*, CStringValueHolder>;
using CStringMTProxy = TCaptureValueMTProxy<ICaptureStringObject, IConstCaptureStringObject, IConstStringInfo,
                                            const char*, CStringValueHolder>;

} // namespace Orvik::DataModel::Objects
