// The native edit box of a param: the platform's single-line edit control showing a param's value
// as text and setting the param from the number typed.
#pragma once

#include "Orvik/Core/RefHolder.h"
#include "Orvik/DataModel/Controls/ParamTextViewer.h"
#include "Orvik/GUI/Widgets/TextEditBox.h"

namespace Orvik::DataModel::GUIWidgets {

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
