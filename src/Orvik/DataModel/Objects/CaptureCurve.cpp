// Live curves.
#include "Orvik/DataModel/Objects/CaptureCurve.h"

#include "Orvik/Math/LibraryFunction.h"

namespace Orvik::DataModel::Objects {

// Hands the base the identity function as its fallback, which is cloned and owned for a null
// function, whatever takeOwnership says.
CConstCaptureCurve::CConstCaptureCurve(const Math::IFunction* function, bool takeOwnership)
    : TConstCaptureFunction(function, takeOwnership, Math::GetIdentityFunction()) {}

CCaptureCurve::CCaptureCurve() : CConstCaptureCurve(nullptr, true) {}

} // namespace Orvik::DataModel::Objects
