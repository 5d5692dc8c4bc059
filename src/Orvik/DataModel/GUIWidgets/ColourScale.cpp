// The colour scale widget: its graphics connected last when built and first disconnected.
#include "Orvik/DataModel/GUIWidgets/ColourScale.h"

namespace Orvik::DataModel::GUIWidgets {

CGUIColorScaleViewer::CGUIColorScaleViewer(Objects::IConstParamInfo& description) : m_config(description) {
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIColorScaleViewer::~CGUIColorScaleViewer() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
