// The native edit box of a param.
#include "Orvik/DataModel/GUIWidgets/SysParamTextEditBox.h"

namespace Orvik::DataModel::GUIWidgets {

CGUISysParamTextEditBox::CGUISysParamTextEditBox(Controls::IParamObject& param)
    : TRefHolder<Controls::CParamTextControl>(&param), CTextEditBoxBase(GetHeld()) {
    // Each text written into the param is parsed and formatted again: only a finished entry is.
    SetLiveUpdate(false);
}

} // namespace Orvik::DataModel::GUIWidgets
