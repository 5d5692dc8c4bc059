// The curve link: one curve written with another's function (the destination keeps its own copy).
#pragma once

#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/CaptureObjectLink.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/Math/Function.h"

namespace Orvik::DataModel::Objects {

class CCaptureCurveLink : public TCaptureObjectLink<TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>,
                                                    TICaptureObject<const Math::IFunction&, IConstCurveInfo>> {
public:
    // No source, no destination, disabled.
    CCaptureCurveLink() = default;
};

} // namespace Orvik::DataModel::Objects
