// The param viewer: position tracking and the mirrored user capture.
#include "Orvik/DataModel/Controls/ParamViewer.h"

#include <cmath>

namespace Orvik::DataModel::Controls {

// m_param is set before Connect runs because Connect starts by detaching the listeners from it.
CBaseParamViewer::CBaseParamViewer(IConstParamObject& param) : CParamViewerConfig(param.GetInfo()), m_param(&param) {
    GetConfigChangedEvent().AddListener(&m_configCommand);
    Connect(param);
}

CBaseParamViewer::~CBaseParamViewer() {
    GetConfigChangedEvent().RemoveListener(&m_configCommand);
    DetachFromParam();
}

void CBaseParamViewer::DetachFromParam() {
    m_param->GetValueChangedEvent().RemoveListener(&m_updateCommand);
    m_param->GetBeginCaptureEvent().RemoveListener(&m_beginCommand);
    m_param->GetEndCaptureEvent().RemoveListener(&m_endCommand);
}

void CBaseParamViewer::Connect(IConstParamObject& param) {
    DetachFromParam();
    m_param = &param;
    m_param->GetValueChangedEvent().AddListener(&m_updateCommand);
    m_param->GetBeginCaptureEvent().AddListener(&m_beginCommand);
    m_param->GetEndCaptureEvent().AddListener(&m_endCommand);
    // Binding the description raises configuration-changed, which m_configCommand answers with
    // UpdatePosition, so m_param has to point at the new param by now.
    SetParamInfo(m_param->GetInfo());
    UpdatePosition();
}

void CBaseParamViewer::UpdatePosition() {
    // Clamping pins values outside the zoomed window to its edge: at zoom 2 and offset 0, relative
    // positions 0.6 and 0.9 both become 1, so moving between them raises no event.
    const float position = ValueToPosition(m_param->GetValue(), true);
    if (std::isnan(position) || position == m_position)
        return;
    m_position = position;
    m_positionChangedEvent.Notify();
}

} // namespace Orvik::DataModel::Controls
