// The native edit box of a string.
#include "Orvik/DataModel/GUIWidgets/SysStringEditBox.h"

namespace Orvik::DataModel::GUIWidgets {

CGUISysStringEditBox::CGUISysStringEditBox(Controls::IStringObject& string)
    : TRefHolder<Controls::CStringControl>(string), CTextEditBoxBase(GetHeld()) {}

} // namespace Orvik::DataModel::GUIWidgets
