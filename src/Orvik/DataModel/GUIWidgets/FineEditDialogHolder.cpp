// The fine-edit dialog a widget control holds: the opening steps.
#include "Orvik/DataModel/GUIWidgets/FineEditDialogHolder.h"

namespace Orvik::DataModel::GUIWidgets {

void CFineEditDialogHolder::Show(GUI::CWindow& dialog, GUI::CLightWidget& widget, Core::C2DPoint point) {
    dialog.Show(false);
    dialog.Create(widget.GetOwnerWindow());
    if (GUI::IWidget* host = widget.GetHostWidget())
        widget.ClientToScreen(point, host);
    dialog.SetPosition(point);
    dialog.BringToFront();
    dialog.Show(true);
}

} // namespace Orvik::DataModel::GUIWidgets
