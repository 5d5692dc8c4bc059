// Live curves of the data model: a function of one variable described by a curve description,
// read-only (formula-driven curves derive from it) or writable.
#pragma once

#include "Orvik/DataModel/Objects/CaptureFunction.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/Math/Function.h"

namespace Orvik::DataModel::Objects {

class CConstCaptureCurve : public TConstCaptureFunction<Math::IFunction, CCurveInfo, IConstCurveInfo> {
public:
    // Holds the function, owned or borrowed; a null one is replaced by an owned identity function.
    // A borrowed function must outlive the object.
    CConstCaptureCurve(const Math::IFunction* function, bool takeOwnership);
};

class CCaptureCurve : public CConstCaptureCurve,
                      public virtual TICaptureObject<const Math::IFunction&, IConstCurveInfo> {
public:
    // An owned identity function.
    CCaptureCurve();

    // Stores a clone and fires, also for an equal or the object's own function.
    void SetValue(const Math::IFunction& function) override { StoreFunction(function); }
    void BeginCapture() override { m_capture.BeginCapture(); }
    void EndCapture() override { m_capture.EndCapture(); }
};

} // namespace Orvik::DataModel::Objects
