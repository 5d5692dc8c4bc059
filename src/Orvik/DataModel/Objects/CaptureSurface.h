// Live surfaces of the data model: a function of two variables described by a surface
// description, read-only (formula-driven surfaces derive from it) or writable.
#pragma once

#include "Orvik/DataModel/Objects/CaptureFunction.h"
#include "Orvik/DataModel/Objects/SurfaceInfo.h"
#include "Orvik/Math/Function.h"

namespace Orvik::DataModel::Objects {

class CConstCaptureSurface : public TConstCaptureFunction<Math::IBinaryFunction, CSurfaceInfo, IConstSurfaceInfo> {
public:
    // Holds the surface, owned or borrowed; a null one is replaced by an owned average surface
    // z = (x + y) / 2. A borrowed surface must outlive the object.
    CConstCaptureSurface(const Math::IBinaryFunction* surface, bool takeOwnership);
};

class CCaptureSurface : public CConstCaptureSurface,
                        public virtual TICaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo> {
public:
    // An owned average surface.
    CCaptureSurface();

    // Stores a clone and fires, also for an equal or the object's own surface.
    void SetValue(const Math::IBinaryFunction& surface) override { StoreFunction(surface); }
    void BeginCapture() override { m_capture.BeginCapture(); }
    void EndCapture() override { m_capture.EndCapture(); }
};

} // namespace Orvik::DataModel::Objects
