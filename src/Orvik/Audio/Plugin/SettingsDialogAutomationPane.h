// The page "Automation Output" of the settings dialog: one switch per output value saying whether
// the value is published to the host as automation, a row "All Parameters " that sets every switch
// at once, and, for a preset's settings, "Use global setting" that disables the whole table.
#pragma once

#include "Orvik/Audio/Plugin/AutomationSetting.h"
#include "Orvik/Audio/Plugin/SettingsDialogPaneParts.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/GUIWidgets/SysParamCheckBox.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/GUI/ForwardingTargets.h"
#include "Orvik/GUI/Widgets/ScrollablePane.h"

#include <memory>
#include <vector>

namespace Orvik::Audio::Plugin {

// Edits the settings it is given in place. The table is built when the page's window is created
// and released when it is destroyed; rows are as many as the shorter of the two collections.
class CAutomationSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget {
public:
    using IConstOutputParam = DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo>;

    // None owned; each must outlive the pane. Setting i belongs to output i. A null use-global value
    // hides that row and disables nothing.
    CAutomationSettingsPane(const Containers::IConstVector<IConstOutputParam>& outputParams,
                            Containers::IVector<IAutomationSetting>& settings, Core::TValue<bool>* useGlobal);
    ~CAutomationSettingsPane() override;
    CAutomationSettingsPane(const CAutomationSettingsPane&) = delete;
    CAutomationSettingsPane& operator=(const CAutomationSettingsPane&) = delete;

    GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    // The built controls, for the dialog's tests: "Use global setting" (null without it), the
    // "All Parameters " switch and the row switches in row order; all null or empty before the build.
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetUseGlobalCheckBox() const { return m_useGlobalCheckBox.get(); }
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetAllCheckBox() const { return m_allCheckBox.get(); }
    const std::vector<std::unique_ptr<DataModel::GUIWidgets::CGUISysParamCheckBox>>& GetRowCheckBoxes() const {
        return m_rowCheckBoxes;
    }

private:
    void Build();
    void Release();

    const Containers::IConstVector<IConstOutputParam>& m_outputParams;
    Containers::IVector<IAutomationSetting>& m_settings;
    CSettingsPaneContent m_content;
    CSettingsPaneEnables m_enables;
    std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink> m_allLink;
    std::unique_ptr<DataModel::Objects::CCaptureParam> m_allParam;
    std::vector<std::unique_ptr<DataModel::IPropertyParam>> m_rowParams;
    // The table's fonts, kept while the switches show the normal one.
    std::unique_ptr<SSettingsPaneFonts> m_fonts;
    std::unique_ptr<DataModel::GUIWidgets::CGUISysParamCheckBox> m_useGlobalCheckBox;
    std::unique_ptr<DataModel::GUIWidgets::CGUISysParamCheckBox> m_allCheckBox;
    std::vector<std::unique_ptr<DataModel::GUIWidgets::CGUISysParamCheckBox>> m_rowCheckBoxes;
};

} // namespace Orvik::Audio::Plugin
