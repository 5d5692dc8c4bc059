// The param control: writes by position, gestures, fine mode and the enable state.
#include "Orvik/DataModel/Controls/ParamControl.h"

#include <cstdint>
#include <limits>

namespace Orvik::DataModel::Controls {

namespace {

// (count - 1) * ratio + 1, the finer count of fine mode; false when it does not fit an int.
bool FineCount(int count, int ratio, int& fineCount) {
    const std::int64_t fine = (static_cast<std::int64_t>(count) - 1) * ratio + 1;
    if (fine < std::numeric_limits<int>::min() || fine > std::numeric_limits<int>::max())
        return false;
    fineCount = static_cast<int>(fine);
    return true;
}

// (count - 1) / ratio + 1, truncating toward zero: the coarse count that fine mode started from.
int CoarseCount(int count, int ratio) { return static_cast<int>((static_cast<std::int64_t>(count) - 1) / ratio + 1); }

} // namespace

CParamControl::CParamControl(IParamObject& param) : CBaseParamViewer(param), m_param(&param) {}

CParamControl::~CParamControl() {
    if (!m_capture.Abandon())
        return;
    // The widget that owned the gesture is going away: its listeners must not hear the end, but the
    // param (and the host behind it) must.
    DetachFromParam();
    m_param->EndCapture();
}

void CParamControl::Connect(IParamObject* param) {
    if (param == nullptr)
        return;
    m_param = param;
    CBaseParamViewer::Connect(*param);
}

void CParamControl::SetPosition(float position) {
    if (!m_enable.IsEnabled())
        return;
    // Written so that a NaN falls through to 0.
    position = position >= 1.0f ? 1.0f : position > 0.0f ? position : 0.0f;
    m_param->SetValue(PositionToValue(position));
}

void CParamControl::ResetToDefault() {
    if (!m_enable.IsEnabled())
        return;
    m_param->SetValue(m_param->GetInfo().GetDefault());
}

void CParamControl::SetFineMode(bool fine) {
    if (fine == m_fineMode)
        return;
    m_fineMode = fine;
    const int count = GetPositionsCount();
    if (count == kContinuousPositions)
        return; // only the widgets' step sizes change
    if (fine) {
        int target = 0;
        const bool fits = FineCount(count, m_fineRatio, target);
        if (fits)
            SetPositionsCount(target);
        // Refused or capped (the natural count of an integer or two-state param, or a count read
        // back scaled by the zoom), or too large to count: back to where it was, and not fine.
        if (!fits || GetPositionsCount() != target) {
            SetPositionsCount(count);
            m_fineMode = false;
        }
    } else {
        // No configuration-changed event: the position follows at the next change.
        ApplyPositionsCount(CoarseCount(count, m_fineRatio));
    }
}

void CParamControl::SetFineRatio(int ratio) {
    if (ratio < 1)
        ratio = 1;
    if (ratio == m_fineRatio)
        return;
    if (!m_fineMode) {
        m_fineRatio = ratio;
        return;
    }
    SetFineMode(false);
    m_fineRatio = ratio;
    SetFineMode(true);
}

} // namespace Orvik::DataModel::Controls
