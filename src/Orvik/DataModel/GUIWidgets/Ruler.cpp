// The ruler widget: its graphics connected last when built and first disconnected.
#include "Orvik/DataModel/GUIWidgets/Ruler.h"

namespace Orvik::DataModel::GUIWidgets {

CGUIRuler::CGUIRuler(Objects::IConstParamInfo& description) : m_config(description) {
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIRuler::~CGUIRuler() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
