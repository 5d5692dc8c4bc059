// The native edit boxes of the skins and the settings pages.
#include "Orvik/DataModel/GUIWidgets/SysEditBoxes.h"

namespace Orvik::DataModel::GUIWidgets {

CGUISysStringEditBox::CGUISysStringEditBox(Controls::IStringObject& string)
    : TRefHolder<Controls::CStringControl>(string), CTextEditBoxBase(GetHeld()) {}

CGUISysParamTextEditBox::CGUISysParamTextEditBox(Controls::IParamObject& param)
    : TRefHolder<Controls::CParamTextControl>(&param), CTextEditBoxBase(GetHeld()) {
    // Each text written into the param is parsed and formatted again: only a finished entry is.
    SetLiveUpdate(false);
}

} // namespace Orvik::DataModel::GUIWidgets
