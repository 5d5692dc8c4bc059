// Short names for the live objects that viewers and controls follow: the read-only and writable
// capture-object interfaces of params, curves, surfaces and strings.
#pragma once

#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/StringInfo.h"
#include "Orvik/DataModel/Objects/SurfaceInfo.h"
#include "Orvik/Math/Function.h"

namespace Orvik::DataModel::Controls {

using IConstParamObject = TIConstCaptureObject<float, Objects::IConstParamInfo>;
using IParamObject = TICaptureObject<float, Objects::IConstParamInfo>;
using IConstCurveObject = TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>;
using IConstSurfaceObject = TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using IConstStringObject = TIConstCaptureObject<const char*, Objects::IConstStringInfo>;
using IStringObject = TICaptureObject<const char*, Objects::IConstStringInfo>;

} // namespace Orvik::DataModel::Controls
