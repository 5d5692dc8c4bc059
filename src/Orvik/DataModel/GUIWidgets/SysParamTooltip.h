// The native tooltip of a param: the platform's tooltip control over a widget, showing a param's
// value as text and following it while it changes.
#pragma once

#include "Orvik/Core/RefHolder.h"
#include "Orvik/DataModel/Controls/ParamTextViewer.h"
#include "Orvik/GUI/Widgets/Tooltip.h"

namespace Orvik::DataModel::GUIWidgets {

// The tooltip is opened over its owner widget (`Create` for a native owner,
// `CreateInLightWidget` for a light one) once the owner's window exists. A tooltip over a light
// widget must be deleted, or lose its window, before that widget: light widgets announce no
// deletion. The delays, colours, show-on-click and font are the creator's (the tooltip elements).

// Shows a param's value as text (the viewer's format: value and unit), for instance the setting of
// the knob under the mouse while it is turned; binds the param, read only, through the param text
// viewer it holds. A balloon tooltip when asked, else a rectangular one.
class CGUISysParamTooltip : public Core::TRefHolder<Controls::CParamTextViewer>, public GUI::Widgets::CTooltipBase {
public:
    // The param is not owned and must outlive the tooltip (or be replaced through the viewer first).
    CGUISysParamTooltip(Controls::IConstParamObject& param, bool balloon);

    // The binding target of the param, and its text format.
    Controls::CParamTextViewer& GetParamTextViewer() { return GetHeld(); }
};

} // namespace Orvik::DataModel::GUIWidgets
