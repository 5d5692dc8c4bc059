// The page "General" of the settings dialog.
#include "Orvik/Audio/Plugin/SettingsDialogGeneralPane.h"

#include "Orvik/GUI/Dialogs/FileDialog.h"

#include <unistd.h>

#include <string_view>

namespace Orvik::Audio::Plugin {

namespace {

// Puts up a scrollable settings page whose controls edit a skin path, an optional switch and an
// optional number, all belonging to the caller. The constructor makes the params and the controls
// bound to them. OnCreate then creates the control windows and lays out the rows once the page has
// its own window. OnDestroy and the destructor both call Release, so it must bear running twice.
// The path box and the file dialog work on the same text object.
constexpr int kGeneralColumnSpacing = 5;
constexpr int kPathRowSpacing = 10;
constexpr int kPathEditBoxWidth = 450;
constexpr int kPathEditBoxHeight = 20;
constexpr int kRefreshRateBoxWidth = 35;
constexpr float kRefreshRateMin = 1.0f;
constexpr float kRefreshRateMax = 500.0f;
constexpr float kRefreshRateDefault = 20.0f;
// No decimals: a rate of 59.6 reads 60 in the box.
constexpr const char* kRefreshRateFormat = "%.0f";
constexpr const char* kRefreshRateContent = "{value}";

} // namespace

// The base gets the scroll pane's target by a qualified call, because GetEventsTarget is
// overridden here and returns the pane itself.
CGeneralSettingsPane::CGeneralSettingsPane(DataModel::CCaptureText& skinPath, Core::TValue<bool>* useGlobalSkin,
                                           Core::TValue<double>* refreshRate)
    : GUI::CWidgetEventsTarget(GUI::Widgets::CScrollablePane::GetEventsTarget()), m_skinPath(skinPath),
      m_pathEditBox(skinPath), m_enables(useGlobalSkin) {
    // The command is declared after the button and so is destroyed before it; the destructor must
    // take it off the event while both still exist.
    m_browseButton.GetClickedEvent().AddListener(&m_browseCommand);
    if (m_enables.GetUseGlobalParam() != nullptr)
        m_checkBox = std::make_unique<DataModel::GUIWidgets::CGUISysParamCheckBox>(*m_enables.GetUseGlobalParam());
    // A null rate leaves the box null too, which is how BuildRows knows to skip the row.
    if (refreshRate != nullptr) {
        m_refreshRate.reset(MakeDoubleValueParam(
            *refreshRate, DataModel::Objects::CParamInfo(DataModel::Objects::kParamTypeFloat, kRefreshRateMin,
                                                         kRefreshRateMax, kRefreshRateDefault)));
        m_refreshRateBox = std::make_unique<DataModel::GUIWidgets::CGUISysParamTextEditBox>(*m_refreshRate);
    }
}

CGeneralSettingsPane::~CGeneralSettingsPane() {
    Release();
    // m_content is a member and dies before the scroll pane base, so the base must let go of it
    // here.
    SetContent(nullptr);
    m_browseButton.GetClickedEvent().RemoveListener(&m_browseCommand);
    // The link goes with m_enables; the boxes go before the params they show (member order).
}

bool CGeneralSettingsPane::OnCreate(const GUI::IWindowCreateEvent& event) {
    // When the base fails, no row is built and the failure is passed on.
    if (!GUI::CWidgetEventsTarget::OnCreate(event))
        return false;
    BuildRows();
    return true;
}

void CGeneralSettingsPane::OnDestroy(const GUI::IEvent& event) {
    Release();
    GUI::CWidgetEventsTarget::OnDestroy(event);
}

// The column is a local: it arranges the widgets once, and nothing here lays them out again later.
void CGeneralSettingsPane::BuildRows() {
    m_content.Create(*this);
    SetContent(&m_content);

    Layout::CGroupLayoutCell column(0, 0, kSettingsPaneHorizontalMargin, kSettingsPaneVerticalMargin,
                                    kGeneralColumnSpacing, Layout::kVertical);
    column.SetAutoWidth(true);
    column.SetAutoHeight(true);

    if (m_checkBox != nullptr) {
        Layout::CGroupLayoutCell* row = NewPaneRow(kGeneralColumnSpacing);
        m_checkBox->Create(m_content);
        m_checkBox->Invalidate();
        row->AddCell(NewCellOf(*m_checkBox), Layout::CLayoutOptions(), true);
        m_content.AddLabel(m_useGlobalLabel, "Use global skin", false);
        row->AddCell(NewCellOf(m_useGlobalLabel), Layout::CLayoutOptions(), true);
        column.AddCell(row, LeftPlacement(), true);
    }

    // Added with or without the check box row; without it, this empty cell comes first in the
    // column.
    column.AddCell(new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), true);

    m_content.AddLabel(m_pathLabel, "Skin file path:", false);
    column.AddCell(NewCellOf(m_pathLabel), LeftPlacement(), true);

    Layout::CGroupLayoutCell* pathRow = NewPaneRow(kPathRowSpacing);
    m_pathEditBox.Create(m_content);
    m_pathEditBox.SetSize({kPathEditBoxWidth, kPathEditBoxHeight});
    m_pathEditBox.Invalidate();
    // Only the path box and the button follow the use-global switch; the refresh rate box is not
    // bound.
    m_enables.Bind(m_pathEditBox);
    pathRow->AddCell(NewCellOf(m_pathEditBox), Layout::CLayoutOptions(), true);
    m_browseButton.Create(m_content);
    m_browseButton.SetCaption("Browse...");
    m_browseButton.Invalidate();
    m_enables.Bind(m_browseButton);
    pathRow->AddCell(NewCellOf(m_browseButton), Layout::CLayoutOptions(), true);
    column.AddCell(pathRow, LeftPlacement(), true);

    if (m_refreshRateBox != nullptr) {
        Layout::CGroupLayoutCell* row = NewPaneRow(kGeneralColumnSpacing);
        m_content.AddLabel(m_refreshRateLabel, "Output data refresh rate:", false);
        row->AddCell(NewCellOf(m_refreshRateLabel), Layout::CLayoutOptions(), true);
        m_refreshRateBox->Create(m_content);
        m_refreshRateBox->Invalidate();
        // Only the width is fixed; the height is the one the control already has.
        m_refreshRateBox->SetSize({kRefreshRateBoxWidth, m_refreshRateBox->GetSize().height});
        DataModel::Objects::CParamDataToText& formatter = m_refreshRateBox->GetParamTextControl().GetFormatter();
        // Compared as text and set only when different. The formatter must return a string here,
        // as a string_view cannot be made from null.
        if (std::string_view(formatter.GetValueFormat()) != kRefreshRateFormat)
            formatter.SetValueFormat(kRefreshRateFormat);
        if (std::string_view(formatter.GetContent()) != kRefreshRateContent)
            formatter.SetContent(kRefreshRateContent);
        row->AddCell(NewCellOf(*m_refreshRateBox), Layout::CLayoutOptions(), true);
        m_content.AddLabel(m_hertzLabel, "Hz", false);
        row->AddCell(NewCellOf(m_hertzLabel), Layout::CLayoutOptions(), true);
        column.AddCell(row, LeftPlacement(), true);
    }

    column.SetLayoutEnabled(true);
    column.Layout({0, 0});
    // Read after Layout, when the column's size covers all the rows.
    m_content.SetSize(column.GetSize());
}

// The controls are left in place, so the getters still answer after the window is gone.
void CGeneralSettingsPane::Release() {
    m_enables.Release();
    m_content.RemoveLabels();
}

void CGeneralSettingsPane::OnBrowse() {
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.AddFilter("Skin Files (*.xml)", "xml");
    const char* current = m_skinPath.GetValue();
    // F_OK asks only whether the path exists. A null, empty or outdated path opens the dialog with
    // no file name set.
    if (current != nullptr && access(current, F_OK) == 0)
        dialog.SetFileName(current);
    char* chosen = nullptr;
    if (dialog.Run(this, &chosen)) {
        m_skinPath.SetValue(chosen);
        // On success the array belongs to this method, so it is freed once SetValue has used it.
        delete[] chosen;
    }
}

} // namespace Orvik::Audio::Plugin
