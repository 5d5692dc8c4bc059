// Live surfaces.
#include "Orvik/DataModel/Objects/CaptureSurface.h"

#include "Orvik/Math/BinaryLibraryFunction.h"

namespace Orvik::DataModel::Objects {

// Supplies the fallback of a surface built without a function, the average of x and y, which the
// writable surface requests by passing null.
CConstCaptureSurface::CConstCaptureSurface(const Math::IBinaryFunction* surface, bool takeOwnership)
    : TConstCaptureFunction(surface, takeOwnership, Math::GetAverageFunction()) {}

CCaptureSurface::CCaptureSurface() : CConstCaptureSurface(nullptr, true) {}

} // namespace Orvik::DataModel::Objects
