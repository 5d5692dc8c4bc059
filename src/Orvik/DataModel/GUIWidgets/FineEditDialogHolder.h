// What a widget control keeps of the fine-edit dialog it opened last: one dialog per control,
// shown at the point of the gesture that opened it and deleted by the next opening or with the
// control.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Orvik/GUI/LightWidget.h"
#include "Orvik/GUI/Window.h"

#include <memory>

namespace Orvik::DataModel::GUIWidgets {

class CFineEditDialogHolder {
public:
    CFineEditDialogHolder() = default;
    CFineEditDialogHolder(const CFineEditDialogHolder&) = delete;
    CFineEditDialogHolder& operator=(const CFineEditDialogHolder&) = delete;

    // Deletes the held dialog first, then builds a Dialog over `source`, creates it hidden, owned by
    // the widget's owner window, and shows it in front with its top-left corner at `point` (in the
    // widget's coordinates, taken to the screen through the widget's host; used as it is without
    // a host).
    template <class Dialog, class Source>
    Dialog& Open(Source& source, GUI::CLightWidget& widget, Core::C2DPoint point) {
        m_dialog.reset();
        auto* dialog = new Dialog(source);
        m_dialog.reset(dialog);
        Show(*dialog, widget, point);
        return *dialog;
    }

    // The dialog opened last, closed or not; null before the first opening.
    GUI::CWindow* GetDialog() const { return m_dialog.get(); }

private:
    static void Show(GUI::CWindow& dialog, GUI::CLightWidget& widget, Core::C2DPoint point);

    std::unique_ptr<GUI::CWindow> m_dialog;
};

} // namespace Orvik::DataModel::GUIWidgets
