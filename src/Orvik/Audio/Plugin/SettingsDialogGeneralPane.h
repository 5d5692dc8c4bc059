// The page "General" of the settings dialog: the skin file path (typed or chosen with "Browse..."),
// and either the switch "Use global skin" (a preset's settings) or the output data refresh rate
// (the global settings).
#pragma once

#include "Orvik/Audio/Plugin/SettingsDialogPaneParts.h"
#include "Orvik/Core/Command.h"
#include "Orvik/DataModel/CaptureText.h"
#include "Orvik/DataModel/GUIWidgets/SysParamCheckBox.h"
#include "Orvik/DataModel/GUIWidgets/SysParamTextEditBox.h"
#include "Orvik/GUI/ForwardingTargets.h"
#include "Orvik/GUI/Widgets/Button.h"
#include "Orvik/GUI/Widgets/ScrollablePane.h"
#include "Orvik/GUI/Widgets/TextEditBox.h"

#include <memory>

namespace Orvik::Audio::Plugin {

// Edits the objects it is given in place. The rows are built when the page's window is created and
// released when it is destroyed. With "Use global skin" on, the path box and "Browse..." are
// disabled.
class CGeneralSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget {
public:
    // None owned; each must outlive the pane. A null use-global value hides the check box row and
    // links nothing; a null refresh rate hides its row.
    CGeneralSettingsPane(DataModel::CCaptureText& skinPath, Core::TValue<bool>* useGlobalSkin,
                         Core::TValue<double>* refreshRate);
    ~CGeneralSettingsPane() override;
    CGeneralSettingsPane(const CGeneralSettingsPane&) = delete;
    CGeneralSettingsPane& operator=(const CGeneralSettingsPane&) = delete;

    GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    // The file dialog for a skin file; a choice becomes the path text, a cancel keeps it.
    void OnBrowse();

    // The controls, for the dialog's tests and focus handling.
    GUI::Widgets::CTextEditBoxBase& GetPathEditBox() { return m_pathEditBox; }
    GUI::Widgets::CButton& GetBrowseButton() { return m_browseButton; }
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetUseGlobalCheckBox() const { return m_checkBox.get(); }
    DataModel::GUIWidgets::CGUISysParamTextEditBox* GetRefreshRateEditBox() const { return m_refreshRateBox.get(); }

private:
    void BuildRows();
    void Release();

    DataModel::CCaptureText& m_skinPath;
    CSettingsPaneContent m_content;
    GUI::Widgets::CTextEditBoxBase m_pathEditBox;
    GUI::LightWidgets::CTextLightWidget m_useGlobalLabel{true};
    GUI::LightWidgets::CTextLightWidget m_pathLabel{true};
    GUI::LightWidgets::CTextLightWidget m_refreshRateLabel{true};
    GUI::LightWidgets::CTextLightWidget m_hertzLabel{true};
    GUI::Widgets::CButton m_browseButton;
    Core::TCommand<CGeneralSettingsPane> m_browseCommand{this, &CGeneralSettingsPane::OnBrowse};
    CSettingsPaneEnables m_enables;
    std::unique_ptr<DataModel::GUIWidgets::CGUISysParamCheckBox> m_checkBox;
    std::unique_ptr<DataModel::IPropertyParam> m_refreshRate;
    std::unique_ptr<DataModel::GUIWidgets::CGUISysParamTextEditBox> m_refreshRateBox;
};

} // namespace Orvik::Audio::Plugin
