// The image group box widget: its graphics connected last when built and first disconnected.
#include "Orvik/DataModel/GUIWidgets/ImageGroupBox.h"

namespace Orvik::DataModel::GUIWidgets {

CGUIImageGroupBox::CGUIImageGroupBox() {
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIImageGroupBox::~CGUIImageGroupBox() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
