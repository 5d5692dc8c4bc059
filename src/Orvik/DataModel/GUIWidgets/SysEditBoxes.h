// The native edit boxes of the skins and the settings pages: the platform's single-line edit
// control bound to a string of the model, or to a param shown and typed as text.
#pragma once

#include "Orvik/Core/RefHolder.h"
#include "Orvik/DataModel/Controls/ParamTextViewer.h"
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

// Shows a param's value as its text (the control's format: value, unit) and sets the param from
// the number typed at the start of the text, clamped to the param's range, when Return is pressed
// or the box loses the focus (live update is off at first); a text without a leading number leaves
// the param and the box shows the param's text again. Binds the param through the param text
// control it holds, whose formatter the creator sets; each focus period is one capture of the
// param. Used by the PARAM_TEXT_EDIT_BOX element, the settings pages and the param fine-edit dialog.
class CGUISysParamTextEditBox : public Core::TRefHolder<Controls::CParamTextControl>,
                                public GUI::Widgets::CTextEditBoxBase {
public:
    // The param is not owned and must outlive the box (or be replaced through the control first).
    explicit CGUISysParamTextEditBox(Controls::IParamObject& param);

    // The binding target of the param, and its text format.
    Controls::CParamTextControl& GetParamTextControl() { return GetHeld(); }
};

} // namespace Orvik::DataModel::GUIWidgets
