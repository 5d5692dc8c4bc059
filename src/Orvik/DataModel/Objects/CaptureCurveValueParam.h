// A read-only param whose value is a curve read at the position given by another param:
// curve(x). Its description is the curve's Y axis.
#pragma once

#include "Orvik/DataModel/Objects/CaptureValueParam.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/Math/Function.h"

namespace Orvik::DataModel::Objects {

class CCaptureCurveValueParam : public CCaptureValueParam {
public:
    using IConstCaptureCurve = TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;
    using IConstCaptureParam = TIConstCaptureObject<float, IConstParamInfo>;

    // Either may be null or a placeholder, replaced later.
    CCaptureCurveValueParam(IConstCaptureCurve* curve, IConstCaptureParam* xParam);
    ~CCaptureCurveValueParam() override;

    // The description becomes the curve's Y axis and follows it.
    void SetCurve(IConstCaptureCurve* curve);
    void SetXParam(IConstCaptureParam* xParam);
    void Disconnect() override;

    // curve(x), computed now; the description's default while a source is missing.
    float GetValue() const override;

private:
    void OnCurveInfoChanged();

    IConstCaptureCurve* m_curve = nullptr;
    IConstCaptureParam* m_xParam = nullptr;
    Core::TCommand<CCaptureCurveValueParam> m_infoCommand{this, &CCaptureCurveValueParam::OnCurveInfoChanged};
};

} // namespace Orvik::DataModel::Objects
