// The action of the param menu buttons: it pops up a menu of every value a quantised param can
// take, with a check mark at the current one, and sets the param to the value chosen.
#pragma once

#include "Orvik/Core/Enable.h"
#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/Controls/ParamTextViewer.h"
#include "Orvik/DataModel/Objects/Action.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/GUI/LightWidget.h"
#include "Orvik/GUI/Menu.h"

namespace Orvik::DataModel::GUIWidgets {

// Execute shows the menu at the widget's top-right corner, owned by the widget's host, and returns
// when it closes; it does nothing outside a host, for a continuous param (no positions) and for
// more than kMaxItems positions (a menu nobody could read, and too large to build). Item i shows
// the text of the value at position i / (n - 1) as the value text formats it (an enumeration shows
// its names); a single position gives one item, position 0. The whole menu is one capture of the
// param, chosen or dismissed. A request while the menu is open (a second click that the open menu
// let through) is refused: it shows nothing and sets nothing; so is one without a widget. The widget
// is not owned and must outlive the action; the param must outlive it, or be replaced through the
// control first.
class CDropDownListButtonAction : public virtual Objects::IConstAction, public Core::CEnable {
public:
    static constexpr int kMaxItems = 1000;

    // The widget may be given later (a widget that owns its action builds it before itself).
    CDropDownListButtonAction(GUI::CLightWidget* widget, Controls::IParamObject& param);
    void SetWidget(GUI::CLightWidget* widget) { m_widget = widget; }

    // ICommand
    void Execute() override;
    // IConstAction
    const Objects::IConstActionInfo& GetInfo() const override { return m_info; }
    bool IsEnabled() const override { return Core::CEnable::IsEnabled(); }
    Core::IEventProvider& GetEnabledChangedEvent() override { return Core::CEnable::GetEnabledChangedEvent(); }

    // The binding target of the param, and the builder's access to its configuration.
    Controls::CParamControl& GetParamControl() { return m_control; }
    // The formatter of the items' texts, configured by the builder.
    Controls::CParamTextViewer& GetValueText() { return m_valueText; }
    bool IsMenuOpen() const { return m_menuOpen; }

private:
    // Fills the menu with one item per position and checks the current one.
    void FillMenu(GUI::CPopupMenu& menu, int count);

    Objects::CActionInfo m_info;
    Objects::CCaptureParam m_valueHolder;
    GUI::CLightWidget* m_widget; // not owned
    Controls::CParamControl m_control;
    Controls::CParamTextViewer m_valueText{&m_valueHolder};
    bool m_menuOpen = false;
};

} // namespace Orvik::DataModel::GUIWidgets
