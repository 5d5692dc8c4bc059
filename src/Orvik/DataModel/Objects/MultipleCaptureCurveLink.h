// The multiple curve link: several source curves folded into one function by a sum, difference,
// product or division, and written to several destination curves.
#pragma once

#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/MultipleCaptureObjectLink.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/Math/FunctionsAggregate.h"

namespace Orvik::DataModel::Objects {

class CMultipleCaptureCurveLink
    : public TMultipleCaptureObjectLink<TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>,
                                        TICaptureObject<const Math::IFunction&, IConstCurveInfo>> {
public:
    using IConstCaptureCurve = TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;
    using IFunctionsAggregate = Math::TNFunctionsAggregate<Math::IFunction>;

    // A sum with no members.
    CMultipleCaptureCurveLink();
    ~CMultipleCaptureCurveLink() override;

    // The operation becomes an owning copy of the prototype (a TFunctionsOperation) with no
    // members; then, when enabled and not modify-only, every destination is written again. The
    // caller keeps the prototype.
    void SetOperation(const IFunctionsAggregate& prototype);

protected:
    // Folds copies of the sources' curves (in list order) and writes the result to every
    // destination but the changed source; the copies are released afterwards.
    void Update(const IConstCaptureCurve* changedSource) override;

private:
    IFunctionsAggregate* m_operation; // owned, owns its members while an update runs
};

} // namespace Orvik::DataModel::Objects
