// A read-only param whose value is a surface read at the position given by two other params:
// surface(x, y). Its description is the surface's Z axis.
#pragma once

#include "Orvik/DataModel/Objects/CaptureValueParam.h"
#include "Orvik/DataModel/Objects/SurfaceInfo.h"
#include "Orvik/Math/Function.h"

namespace Orvik::DataModel::Objects {

class CCaptureSurfaceValueParam : public CCaptureValueParam {
public:
    using IConstCaptureSurface = TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>;
    using IConstCaptureParam = TIConstCaptureObject<float, IConstParamInfo>;

    // Any may be null or a placeholder, replaced later.
    CCaptureSurfaceValueParam(IConstCaptureSurface* surface, IConstCaptureParam* xParam, IConstCaptureParam* yParam);
    ~CCaptureSurfaceValueParam() override;

    // The description becomes the surface's Z axis and follows it.
    void SetSurface(IConstCaptureSurface* surface);
    void SetXParam(IConstCaptureParam* xParam);
    void SetYParam(IConstCaptureParam* yParam);
    void Disconnect() override;

    // surface(x, y), computed now; the description's default while a source is missing.
    float GetValue() const override;

private:
    void OnSurfaceInfoChanged();

    IConstCaptureSurface* m_surface = nullptr;
    IConstCaptureParam* m_xParam = nullptr;
    IConstCaptureParam* m_yParam = nullptr;
    Core::TCommand<CCaptureSurfaceValueParam> m_infoCommand{this, &CCaptureSurfaceValueParam::OnSurfaceInfoChanged};
};

} // namespace Orvik::DataModel::Objects
