// The string viewer widget: a transparent drawer, connected last when built and first
// disconnected.
#include "Orvik/DataModel/GUIWidgets/StringViewerWidget.h"

namespace Orvik::DataModel::GUIWidgets {

CGUIStringViewer::CGUIStringViewer(Controls::IConstStringObject& string) : m_viewer(string) {
    m_drawer.SetBackgroundTransparent(true);
    ConnectGraphics();
}

CGUIStringViewer::~CGUIStringViewer() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
