// The native tooltip of a param.
#include "Orvik/DataModel/GUIWidgets/SysParamTooltip.h"

namespace Orvik::DataModel::GUIWidgets {

CGUISysParamTooltip::CGUISysParamTooltip(Controls::IConstParamObject& param, bool balloon)
    : TRefHolder<Controls::CParamTextViewer>(&param),
      CTooltipBase(&GetHeld(), balloon ? GUI::Widgets::kBalloonTipStyle : GUI::Widgets::kRectangleTipStyle) {}

} // namespace Orvik::DataModel::GUIWidgets
