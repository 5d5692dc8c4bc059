// The grid widget: its graphics connected last when built and first disconnected.
#include "Orvik/DataModel/GUIWidgets/Grid.h"

namespace Orvik::DataModel::GUIWidgets {

CGUIGrid::CGUIGrid(Objects::IConstParamInfo& xDescription, Objects::IConstParamInfo& yDescription)
    : m_xConfig(xDescription), m_yConfig(yDescription) {
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIGrid::~CGUIGrid() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
