// The eight multi-thread proxies, built once here.
#include "Orvik/DataModel/Objects/CaptureObjectMTProxies.h"

namespace Orvik::DataModel {

// Explicitly instantiates the proxy templates, which compiles their member functions here even
// when nothing calls them, so a mismatch between a proxy and its interface shows up in this file.
// The argument lists have to stay the same as those of the aliases in the header, or a different
// class is instantiated.
template class TConstObjectMTProxy<Objects::IConstCaptureCurve, Objects::IConstCurveInfo, Math::IFunction>;
// The writable interface comes first, then the read-only one.
template class TObjectMTProxy<Objects::ICaptureCurve, Objects::IConstCaptureCurve, Objects::IConstCurveInfo,
                              Math::IFunction>;
template class TConstObjectMTProxy<Objects::IConstCaptureSurface, Objects::IConstSurfaceInfo, Math::IBinaryFunction>;
template class TObjectMTProxy<Objects::ICaptureSurface, Objects::IConstCaptureSurface, Objects::IConstSurfaceInfo,
                              Math::IBinaryFunction>;
// Params and strings name a value type and a holder class where curves and surfaces name a
// function interface.
template class TConstCaptureValueMTProxy<Objects::IConstCaptureParamObject, Objects::IConstParamInfo, float,
                                         Objects::CParamFloatValueHolder>;
template class TCaptureValueMTProxy<Objects::ICaptureParamObject, Objects::IConstCaptureParamObject,
                                    Objects::IConstParamInfo, float, Objects::CParamFloatValueHolder>;
template class TConstCaptureValueMTProxy<Objects::IConstCaptureStringObject, Objects::IConstStringInfo, const char*,
                                         Objects::CStringValueHolder>;
template class TCaptureValueMTProxy<Objects::ICaptureStringObject, Objects::IConstCaptureStringObject,
                                    Objects::IConstStringInfo, const char*, Objects::CStringValueHolder>;

} // namespace Orvik::DataModel
