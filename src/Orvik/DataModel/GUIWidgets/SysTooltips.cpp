// The native tooltips of the skins.
#include "Orvik/DataModel/GUIWidgets/SysTooltips.h"

namespace Orvik::DataModel::GUIWidgets {

namespace {

// The tooltip base's tip styles.
constexpr int kSysTooltipRectangleStyle = 0;
constexpr int kSysTooltipBalloonStyle = 1;

int SysTooltipStyle(bool balloon) { return balloon ? kSysTooltipBalloonStyle : kSysTooltipRectangleStyle; }

} // namespace

// The viewer's holder is the first base class, so it is built before the tooltip base that takes
// the viewer's address; swapping the bases would hand over an object not yet constructed.
CGUISysStringTooltip::CGUISysStringTooltip(Controls::IConstStringObject& string, bool balloon)
    : TRefHolder<Controls::CStringViewer>(string), CTooltipBase(&GetHeld(), SysTooltipStyle(balloon)) {}

// Same base order as the string tooltip.
CGUISysParamTooltip::CGUISysParamTooltip(Controls::IConstParamObject& param, bool balloon)
    : TRefHolder<Controls::CParamTextViewer>(&param), CTooltipBase(&GetHeld(), SysTooltipStyle(balloon)) {}

} // namespace Orvik::DataModel::GUIWidgets
