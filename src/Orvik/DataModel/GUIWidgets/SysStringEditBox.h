// The native edit box of a string: the platform's single-line edit control bound to a string of
// the model, written as the user types.
#pragma once

#include "Orvik/Core/RefHolder.h"
#include "Orvik/DataModel/Controls/StringViewer.h"
#include "Orvik/GUI/Widgets/TextEditBox.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows a string of the model and writes what the user types into it, every keystroke at once (live
// update, on at first); binds the string through the string control it holds; each focus period is
// one edit gesture of the string, and Return writes, ends the gesture and begins the next. The
// colours, the border, the font and live update are the creator's (the TEXT_EDIT_BOX element, the
// string fine-edit dialog).
class CGUISysStringEditBox : public Core::TRefHolder<Controls::CStringControl>, public GUI::Widgets::CTextEditBoxBase {
public:
    // The string is not owned and must outlive the box (or be replaced through the control first).
    explicit CGUISysStringEditBox(Controls::IStringObject& string);

    // The binding target of the string.
    Controls::CStringControl& GetStringControl() { return GetHeld(); }
};

} // namespace Orvik::DataModel::GUIWidgets
