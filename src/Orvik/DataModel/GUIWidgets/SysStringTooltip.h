// The native tooltip of a string: the platform's tooltip control over a widget, showing a string
// of the model and following it while it changes.
#pragma once

#include "Orvik/Core/RefHolder.h"
#include "Orvik/DataModel/Controls/StringViewer.h"
#include "Orvik/GUI/Widgets/Tooltip.h"

namespace Orvik::DataModel::GUIWidgets {

// The tooltip is opened over its owner widget (`Create` for a native owner,
// `CreateInLightWidget` for a light one) once the owner's window exists. A tooltip over a light
// widget must be deleted, or lose its window, before that widget: light widgets announce no
// deletion. The delays, colours, show-on-click and font are the creator's (the tooltip elements).

// Shows the text of a string (line breaks make several lines); binds the string through the string
// viewer it holds. A balloon tooltip when asked, else a rectangular one.
class CGUISysStringTooltip : public Core::TRefHolder<Controls::CStringViewer>, public GUI::Widgets::CTooltipBase {
public:
    // The string is not owned and must outlive the tooltip (or be replaced through the viewer first).
    CGUISysStringTooltip(Controls::IConstStringObject& string, bool balloon);

    // The binding target of the string.
    Controls::CStringViewer& GetStringViewer() { return GetHeld(); }
};

} // namespace Orvik::DataModel::GUIWidgets
