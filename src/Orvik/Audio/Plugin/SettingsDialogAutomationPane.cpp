// The page "Automation Output" of the settings dialog.
#include "Orvik/Audio/Plugin/SettingsDialogAutomationPane.h"

#include "Orvik/Layout/TableLayoutCell.h"

#include <algorithm>

namespace Orvik::Audio::Plugin {

namespace {

// Builds a scrollable table that shows one enable switch per output parameter, with a switch above
// them that sets the whole column. Build runs when the window is created: it makes the controls,
// lets temporary layout cells place them, and joins the top switch to the row params through a
// link. Release undoes this when the window is destroyed and again from the destructor. The params
// and settings are borrowed by reference and must outlive the pane.
constexpr int kAutomationColumnSpacing = 15;
constexpr int kUseGlobalRowSpacing = 5;
constexpr int kAllRowEmptyCellHeight = 15;
constexpr int kSpacerRowHeight = 5;

Layout::CLayoutOptions TopPlacement() {
    Layout::CLayoutOptions options;
    options.SetVerticalAlignment(Core::Align::kTop);
    return options;
}

// A placeholder with no width: it takes up a table column, so that the next cell added lands in
// the column after it.
Layout::ILayoutCell* NewEmptyCell(int height) {
    return new Layout::CGroupLayoutCell(0, height, 0, 0, 0, Layout::kHorizontal);
}

} // namespace

CAutomationSettingsPane::CAutomationSettingsPane(const Containers::IConstVector<IConstOutputParam>& outputParams,
                                                 Containers::IVector<IAutomationSetting>& settings,
                                                 Core::TValue<bool>* useGlobal)
    : GUI::CWidgetEventsTarget(GUI::Widgets::CScrollablePane::GetEventsTarget()), m_outputParams(outputParams),
      m_settings(settings), m_enables(useGlobal) {
    SetHorizontalStep(kHorizontalScrollStep);
    SetVerticalStep(kVerticalScrollStep);
}

// The content widget is a member and goes before the scrollable base does, so it is detached here;
// otherwise the base would be left pointing at a destroyed widget.
CAutomationSettingsPane::~CAutomationSettingsPane() {
    Release();
    SetContent(nullptr);
}

bool CAutomationSettingsPane::OnCreate(const GUI::IWindowCreateEvent& event) {
    if (!GUI::CWidgetEventsTarget::OnCreate(event))
        return false;
    Build();
    return true;
}

// The controls and params go before the base handles the event. Release leaves the row lists
// empty, so a window created again starts its rows afresh.
void CAutomationSettingsPane::OnDestroy(const GUI::IEvent& event) {
    Release();
    GUI::CWidgetEventsTarget::OnDestroy(event);
}

void CAutomationSettingsPane::Build() {
    m_content.Create(*this);
    SetContent(&m_content);

    // This cell is local and only places the controls: they keep their positions when it goes at
    // the end of Build, and nothing here lays them out again later.
    Layout::CGroupLayoutCell column(0, 0, kSettingsPaneHorizontalMargin, kSettingsPaneVerticalMargin,
                                    kAutomationColumnSpacing, Layout::kVertical);
    column.SetAutoWidth(true);
    column.SetAutoHeight(true);

    const auto newLabel = [this](const char* text) {
        auto* label = new GUI::LightWidgets::CTextLightWidget(true);
        m_content.AddLabel(*label, text, true);
        return label;
    };

    if (DataModel::IPropertyParam* useGlobal = m_enables.GetUseGlobalParam()) {
        Layout::CGroupLayoutCell* row = NewPaneRow(kUseGlobalRowSpacing);
        m_useGlobalCheckBox = std::make_unique<DataModel::GUIWidgets::CGUISysParamCheckBox>(*useGlobal);
        m_useGlobalCheckBox->Create(m_content);
        m_useGlobalCheckBox->Invalidate();
        row->AddCell(NewCellOf(*m_useGlobalCheckBox), Layout::CLayoutOptions(), true);
        row->AddCell(NewCellOf(*newLabel("Use global setting")), Layout::CLayoutOptions(), true);
        column.AddCell(row, LeftPlacement(), true);
    }

    auto* table = new Layout::CTableLayoutCell(0, 0, kTableHorizontalSpacing, kTableVerticalSpacing);
    table->SetAutoWidth(true);
    table->SetAutoHeight(true);
    column.AddCell(table, Layout::CLayoutOptions(), true);

    GUI::LightWidgets::CTextLightWidget* nameHeader = newLabel("Parameter Name");
    // The fonts are derived from the first label's initial font, so this comes before that label
    // is itself turned bold.
    m_fonts = std::make_unique<SSettingsPaneFonts>(nameHeader->GetTextDrawer().GetFont());
    const SSettingsPaneFonts& fonts = *m_fonts;
    const auto styled = [](GUI::LightWidgets::CTextLightWidget* label, const Graphics::IFont& font) {
        label->GetTextDrawer().SetFont(font);
        return label;
    };

    table->AddRow(Layout::CTableLayoutCell::CRowOptions());
    table->AddCell(NewCellOf(*styled(nameHeader, fonts.bold)), TopPlacement(), true);
    table->AddCell(NewEmptyCell(0), Layout::CLayoutOptions(), true);
    auto* enableHeader = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kVertical);
    enableHeader->SetAutoWidth(true);
    enableHeader->SetAutoHeight(true);
    enableHeader->AddCell(NewCellOf(*styled(newLabel("Enable"), fonts.bold)), Layout::CLayoutOptions(), true);
    enableHeader->AddCell(NewCellOf(*styled(newLabel("Automation"), fonts.bold)), Layout::CLayoutOptions(), true);
    table->AddCell(enableHeader, TopPlacement(), true);

    // The first of these two rows gets no cells and stays as a gap below the headings; the second
    // holds the "All Parameters" switch.
    table->AddRow(Layout::CTableLayoutCell::CRowOptions());
    table->AddRow(Layout::CTableLayoutCell::CRowOptions());
    table->AddCell(NewCellOf(*styled(newLabel("All Parameters "), fonts.boldItalic)), LeftPlacement(), true);
    table->AddCell(NewEmptyCell(kAllRowEmptyCellHeight), Layout::CLayoutOptions(), true);
    // Starts cleared whatever the rows show: the link writes only when the switch is used.
    DataModel::Objects::CParamInfo allInfo = MakeSwitchInfo();
    m_allParam = std::make_unique<DataModel::Objects::CCaptureParam>();
    m_allParam->GetWritableInfo().CopyFrom(allInfo);
    m_allParam->SetValue(allInfo.GetDefault());
    m_allCheckBox = std::make_unique<DataModel::GUIWidgets::CGUISysParamCheckBox>(*m_allParam);
    m_allCheckBox->Create(m_content);
    SetControlFont(*m_allCheckBox, fonts.normal);
    m_allCheckBox->Invalidate();
    m_enables.Bind(*m_allCheckBox);
    table->AddCell(NewCellOf(*m_allCheckBox), Layout::CLayoutOptions(), true);
    m_allLink = std::make_unique<DataModel::Objects::CMultipleCaptureParamLink>();
    // The rows join this link further down with their own values while its source is cleared;
    // modify-only mode keeps those values from being overwritten.
    m_allLink->SetModifyOnly(true);
    m_allLink->SetEnabled(true);
    m_allLink->AddSource(m_allParam.get());

    table->AddRow(Layout::CTableLayoutCell::CRowOptions(-1.0f, kSpacerRowHeight));

    // Settings and params are paired by index, so the shorter list decides: 8 settings with 6
    // params give 6 rows, and an empty list leaves only the headings and the top switch.
    const int rows = std::min(m_settings.GetCount(), m_outputParams.GetCount());
    for (int i = 0; i < rows; ++i) {
        const IConstOutputParam* param = m_outputParams.GetAt(i);
        IAutomationSetting* setting = m_settings.GetAt(i);
        table->AddRow(Layout::CTableLayoutCell::CRowOptions());
        const char* name = param != nullptr ? param->GetInfo().GetName() : "";
        table->AddCell(NewCellOf(*styled(newLabel(name != nullptr ? name : ""), fonts.normal)), LeftPlacement(), true);
        table->AddCell(NewEmptyCell(0), Layout::CLayoutOptions(), true);
        // A row without a setting keeps its name but has no box, and the lists get no entry for
        // it. With settings 0 and 2 present and 1 null, setting 2's param sits at index 1, so the
        // lists must not be indexed by row.
        if (setting == nullptr)
            continue;
        m_rowParams.emplace_back(MakeEnableParam(*setting));
        m_allLink->AddObject(m_rowParams.back().get());
        // The box and the link refer to the param itself. The list holds pointers, so its growth
        // does not move the params they use.
        m_rowCheckBoxes.push_back(std::make_unique<DataModel::GUIWidgets::CGUISysParamCheckBox>(*m_rowParams.back()));
        DataModel::GUIWidgets::CGUISysParamCheckBox& box = *m_rowCheckBoxes.back();
        box.Create(m_content);
        SetControlFont(box, fonts.normal);
        box.Invalidate();
        m_enables.Bind(box);
        table->AddCell(NewCellOf(box), Layout::CLayoutOptions(), true);
    }

    // Layout is switched on once all cells are in. The resulting size becomes the content's size,
    // which has to be set before the scroll bars are enabled.
    column.SetLayoutEnabled(true);
    column.Layout({0, 0});
    m_content.SetSize(column.GetSize());
    EnableVerticalScrollBar();
    EnableHorizontalScrollBar();
}

// May run twice, or without a preceding Build, since both OnDestroy and the destructor call it;
// hence the null test on the link.
void CAutomationSettingsPane::Release() {
    m_content.HideForRelease();
    m_enables.Release();
    if (m_allLink != nullptr)
        m_allLink->Disconnect();
    // The link goes first because it holds plain pointers to the top param and the row params,
    // which are destroyed last.
    m_allLink.reset();
    m_content.RemoveLabels();
    // The boxes go before the params they show.
    m_rowCheckBoxes.clear();
    m_allCheckBox.reset();
    m_useGlobalCheckBox.reset();
    m_rowParams.clear();
    m_allParam.reset();
}

} // namespace Orvik::Audio::Plugin
