// The native tooltip of a string.
#include "Orvik/DataModel/GUIWidgets/SysStringTooltip.h"

namespace Orvik::DataModel::GUIWidgets {

CGUISysStringTooltip::CGUISysStringTooltip(Controls::IConstStringObject& string, bool balloon)
    : TRefHolder<Controls::CStringViewer>(string),
      CTooltipBase(&GetHeld(), balloon ? GUI::Widgets::kBalloonTipStyle : GUI::Widgets::kRectangleTipStyle) {}

} // namespace Orvik::DataModel::GUIWidgets
