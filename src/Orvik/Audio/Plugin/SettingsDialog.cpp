// The settings dialog: its contents built when its window is made, the results of its buttons and
// keys, and its saved state.
#include "Orvik/Audio/Plugin/SettingsDialog.h"

#include "Orvik/Audio/Plugin/SettingsDialogPaneParts.h"
#include "Orvik/GUI/Cursor.h"
#include "Orvik/GUI/WidgetLayoutCells.h"
#include "Orvik/Layout/GroupLayoutCell.h"
#include "Orvik/Layout/LayoutOptions.h"

namespace Orvik::Audio::Plugin {

namespace {

// Room around the dialog's column and between the tab control and the button row.
constexpr int kRootMargin = 4;
constexpr int kRootSpacing = 4;
// Every page has the same place inside the tab control, below the strip of tabs.
constexpr int kPageWidth = 665;
constexpr int kPageHeight = 510;
constexpr int kPageLeft = 5;
constexpr int kPageTop = 24;
constexpr int kTabControlWidth = 680;
constexpr int kTabControlHeight = 540;
constexpr int kButtonRowMargin = 2;
constexpr int kButtonRowSpacing = 5;
// The "working" arrow with the hourglass (IDC_APPSTARTING) in the system cursor table.
constexpr int kWorkingCursorIndex = 11;

constexpr int kStateVersion = 0;

// Shows the working cursor for the life of the object, then the one that was current before.
class CWorkingCursor {
public:
    CWorkingCursor() : m_cursor(GUI::CCursor::LoadSystemCursor(kWorkingCursorIndex)) {
        if (m_cursor != nullptr)
            m_previous = SetCursor(m_cursor);
    }
    ~CWorkingCursor() {
        if (m_cursor != nullptr && GetCursor() != m_previous)
            SetCursor(m_previous);
    }
    CWorkingCursor(const CWorkingCursor&) = delete;
    CWorkingCursor& operator=(const CWorkingCursor&) = delete;

private:
    HCURSOR m_cursor; // shared by the system cursor table, never destroyed here
    HCURSOR m_previous = nullptr;
};

} // namespace

CPluginSettingsDialog::CPluginSettingsDialog(
    IConstMIDICCMessage& lastMessage, DataModel::CCaptureText& skinFile, IConstParams& inputParams,
    Containers::IVector<IMIDICCSetting>& inputCCSettings, IConstParams& outputParams,
    Containers::IVector<IMIDICCSetting>& outputCCSettings, Containers::IVector<IAutomationSetting>& automationSettings,
    Core::TValue<double>* refreshRate, Core::TValue<bool>* useGlobalSkin, Core::TValue<bool>* useGlobalInputCCs,
    Core::TValue<bool>* useGlobalOutputCCs, Core::TValue<bool>* useGlobalAutomation)
    : GUI::CWidgetEventsTarget(GUI::CWindow::GetEventsTarget()), m_inputCCCount(inputCCSettings),
      m_outputCCCount(outputCCSettings), m_generalPane(skinFile, useGlobalSkin, refreshRate),
      m_inputPane(lastMessage, inputParams, inputCCSettings, useGlobalInputCCs),
      m_outputPane(lastMessage, outputParams, outputCCSettings, useGlobalOutputCCs),
      m_automationPane(outputParams, automationSettings, useGlobalAutomation) {
    m_outputPane.SetOutputFlavour(true);
    SetCloseOnEscape(true);
}

CPluginSettingsDialog::~CPluginSettingsDialog() {
    if (m_okCommand != nullptr)
        m_okButton.GetClickedEvent().RemoveListener(m_okCommand.get());
    if (m_cancelCommand != nullptr)
        m_cancelButton.GetClickedEvent().RemoveListener(m_cancelCommand.get());
    m_okCommand.reset();
    m_cancelCommand.reset();
}

bool CPluginSettingsDialog::OnCreate(const GUI::IWindowCreateEvent& event) {
    const CWorkingCursor working;
    if (!GUI::CWidgetEventsTarget::OnCreate(event))
        return false;
    GUI::IWidget* content = GetContentWidget();
    if (content == nullptr)
        return false;
    BuildContents(*content);
    ListenToButtons();
    return true;
}

bool CPluginSettingsDialog::BuildContents(GUI::IWidget& content) {
    // The root and the button row only place the windows: they go when this returns, the windows
    // stay where they were put.
    GUI::CWidgetLayoutCell root(&content, kRootMargin, kRootMargin, kRootSpacing, Layout::kVertical);
    root.SetAutoWidth(true);
    root.SetAutoHeight(true);

    m_tabWidget.Create(content);
    root.AddCell(new GUI::CWidgetLayoutCell(&m_tabWidget, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), true);
    AddPages();
    m_tabWidget.SetSize({kTabControlWidth, kTabControlHeight});

    m_okButton.Create(content);
    m_okButton.SetCaption("Ok");
    m_cancelButton.Create(content);
    m_cancelButton.SetCaption("Cancel");
    auto* buttons =
        new Layout::CGroupLayoutCell(0, 0, kButtonRowMargin, kButtonRowMargin, kButtonRowSpacing, Layout::kHorizontal);
    buttons->AddCell(NewCellOf(m_okButton), Layout::CLayoutOptions(), true);
    buttons->AddCell(NewCellOf(m_cancelButton), Layout::CLayoutOptions(), true);
    Layout::CLayoutOptions rightAligned;
    rightAligned.SetHorizontalAlignment(Core::Align::kRight);
    root.AddCell(buttons, rightAligned, true);

    root.SetLayoutEnabled(true);
    root.Layout({0, 0});
    return true;
}

void CPluginSettingsDialog::AddPages() {
    const auto addPage = [this](GUI::Widgets::CScrollablePane& pane, const char* title) {
        pane.SetSize({kPageWidth, kPageHeight});
        pane.SetPosition({kPageLeft, kPageTop});
        m_tabWidget.AddPage(&pane, title);
    };
    addPage(m_generalPane, "General");
    if (m_inputCCCount.GetCount() > 0)
        addPage(m_inputPane, "MIDI Input");
    // The automation page belongs with the output values' MIDI page: without output CC settings
    // there are no output values to publish.
    if (m_outputCCCount.GetCount() > 0) {
        addPage(m_outputPane, "MIDI Output");
        addPage(m_automationPane, "Automation Output");
    }
}

void CPluginSettingsDialog::ListenToButtons() {
    // Made once: a window created again keeps the commands of the first.
    if (m_okCommand != nullptr)
        return;
    m_okCommand = std::make_unique<CClickCommand>(this, &CPluginSettingsDialog::OnOkClicked);
    m_cancelCommand = std::make_unique<CClickCommand>(this, &CPluginSettingsDialog::OnCancelClicked);
    m_okButton.GetClickedEvent().AddListener(m_okCommand.get());
    m_cancelButton.GetClickedEvent().AddListener(m_cancelCommand.get());
}

void CPluginSettingsDialog::OnDestroy(const GUI::IEvent& event) {
    // The caller saves the state once the modal loop is over and the window gone: the page is read
    // now, while the tab control still has its window.
    if (m_tabWidget.HasHandle())
        m_selectedTab = m_tabWidget.GetCurrentPage();
    m_tabWidget.RemoveAllPages();
    GUI::CWidgetEventsTarget::OnDestroy(event);
}

bool CPluginSettingsDialog::RunModal() {
    RunModalLoop();
    return m_accepted;
}

void CPluginSettingsDialog::OnOkClicked() {
    m_accepted = true;
    DestroyHandle();
}

void CPluginSettingsDialog::OnCancelClicked() {
    m_accepted = false;
    DestroyHandle();
}

bool CPluginSettingsDialog::Serialize(Serialization::IWriteDataStream& stream) const {
    const bool versionWritten = stream.WriteInt("v", kStateVersion);
    if (const HWND tabControl = m_tabWidget.GetHandle())
        m_selectedTab = static_cast<int>(SendMessageA(tabControl, TCM_GETCURSEL, 0, 0));
    const bool tabWritten = stream.WriteInt("tab", m_selectedTab);
    return versionWritten && tabWritten;
}

bool CPluginSettingsDialog::DeSerialize(const Serialization::IReadDataStream& stream) {
    int version = 0;
    int tab = 0;
    const bool versionRead = stream.ReadInt("v", version);
    const bool tabRead = stream.ReadInt("tab", tab);
    if (!versionRead || !tabRead)
        return false;
    m_tabWidget.SetCurrentPage(tab);
    return true;
}

} // namespace Orvik::Audio::Plugin
