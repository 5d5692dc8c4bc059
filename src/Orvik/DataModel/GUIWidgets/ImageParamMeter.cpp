// The image meter of the skins.
#include "Orvik/DataModel/GUIWidgets/ImageParamMeter.h"

namespace Orvik::DataModel::GUIWidgets {

CGUIImageParamMeter::CGUIImageParamMeter(Controls::IConstParamObject& param) : m_viewer(param) {
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIImageParamMeter::~CGUIImageParamMeter() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
