// The linear meter of the skins.
#include "Orvik/DataModel/GUIWidgets/ImageParamLinearMeter.h"

namespace Orvik::DataModel::GUIWidgets {

CGUIImageParamLinearMeter::CGUIImageParamLinearMeter(Controls::IConstParamObject& param) : m_viewer(param) {
    SetMouseSensitive(false);
    ConnectGraphics();
}

CGUIImageParamLinearMeter::~CGUIImageParamLinearMeter() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
