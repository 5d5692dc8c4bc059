// The MIDI control-change page: its build, its links and its release.
#include "Orvik/Audio/Plugin/SettingsDialogMIDICCPane.h"

#include "Orvik/DataModel/GUIWidgets/ParamTextControl.h"
#include "Orvik/DataModel/GUIWidgets/SysParamCheckBox.h"
#include "Orvik/DataModel/GUIWidgets/SysParamDropDownList.h"
#include "Orvik/DataModel/GUIWidgets/SysParamTextEditBox.h"
#include "Orvik/DataModel/Objects/CaptureParamLink.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"
#include "Orvik/GUI/Cursor.h"
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Orvik/GUI/WidgetLayoutCells.h"
#include "Orvik/Layout/GroupLayoutCell.h"
#include "Orvik/Layout/LayoutOptions.h"
#include "Orvik/Layout/TableLayoutCell.h"

#include <string>

namespace Orvik::Audio::Plugin {

namespace {

using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CMultipleCaptureParamLink;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::kParamTypeBoolean;
using DataModel::Objects::kParamTypeInteger;
using Layout::CGroupLayoutCell;
using Layout::CLayoutOptions;
using Layout::CTableLayoutCell;

// Builds a table that edits MIDI controller settings, one row for each pair of parameter and
// setting, below a row that writes to all of them. Controls show wrapper params that read and
// write the settings, and links carry values between params. The last received message is copied
// into m_messageCopy, which feeds the channel and controller params that a row's Learn switch
// connects to that row. Build makes these params and the shared links before the rows, because
// each row joins them. Release takes things down in the order links, controls, params, and serves
// closing, rebuilding and destruction alike.
constexpr const char* kResponseNames[kMIDICCCurveCount] = {"Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1",
                                                           "Fast",   "Linear", "Slow",   "Slow 1", "Slow 2",
                                                           "Slow 3", "Slow 4", "Slow 5"};
constexpr int kHighestChannel = 16;
constexpr int kHighestController = 127;
constexpr int kColumnSpacing = 15;
constexpr int kRowSpacing = 5;
constexpr int kSpacerHeight = 5;
const Core::C2DSize kNumberBoxSize{30, 20};
const Core::C2DSize kResponseListSize{72, 22};
const Core::C2DSize kLearnSize{60, 25};
constexpr int kBoundControlWidth = 70;
constexpr int kBoundControlPixelRange = 100;

// The combining function of the Learn exclusion: every Learn but the one switched is written 0.
float AnswerZero(DataModel::Objects::IConstFloatValueIterator&) { return 0.0f; }

using CSettingIntWrapper = TSettingsPaneWrapper<IMIDICCSetting, int, int>;
using CSettingFloatWrapper = TSettingsPaneWrapper<IMIDICCSetting, float, float>;

CLayoutOptions Placed(Core::Align::EHAlign horizontal, Core::Align::EVAlign vertical) {
    CLayoutOptions options;
    options.SetHorizontalAlignment(horizontal);
    options.SetVerticalAlignment(vertical);
    return options;
}

// Fills a column that a row leaves blank, so that the row's later cells stay under their headings.
Layout::ILayoutCell* EmptyCell() { return new CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kHorizontal); }

// The descriptions of a controller number and of a response (a curve code, "Linear" by default).
CParamInfo ControllerInfo() {
    return CParamInfo(kParamTypeInteger, 0.0f, static_cast<float>(kHighestController), 0.0f);
}

// The top value is kMIDICCCurveCount - 1, so the param covers the same range as the indexes of
// kResponseNames.
CParamInfo ResponseInfo() { return CParamInfo(kParamTypeInteger, 0.0f, kMIDICCCurveCount - 1, kMIDICCLinearCurve); }

} // namespace

// The code is the index into the name table: 0 gives "Fast 5" and 6 gives "Linear". A code of -1
// or of kMIDICCCurveCount gives null, so a caller must be ready for that.
const char* GetMIDICCResponseDisplayName(int code) {
    return code >= 0 && code < kMIDICCCurveCount ? kResponseNames[code] : nullptr;
}

// Only the addresses of the message and the two collections are kept. The message must still exist
// when the destructor runs, because Release may have to take the listener off its event.
CMIDICCSettingsPane::CMIDICCSettingsPane(IConstMIDICCMessage& lastMessage,
                                         Containers::IConstVector<IConstParam>& params,
                                         Containers::IVector<IMIDICCSetting>& settings, Core::TValue<bool>* useGlobal)
    : GUI::CWidgetEventsTarget(GUI::Widgets::CScrollablePane::GetEventsTarget()), m_lastMessage(&lastMessage),
      m_params(&params), m_settings(&settings), m_enables(useGlobal) {
    SetHorizontalStep(kHorizontalScrollStep);
    SetVerticalStep(kVerticalScrollStep);
}

CMIDICCSettingsPane::~CMIDICCSettingsPane() {
    // OnDestroy may have released the page already. The containers are then empty and
    // m_messageChannel is null, so the listener is not removed a second time.
    Release();
    SetContent(nullptr);
}

bool CMIDICCSettingsPane::OnCreate(const GUI::IWindowCreateEvent& event) {
    if (!GUI::CWidgetEventsTarget::OnCreate(event))
        return false;
    Release(); // a second window builds the page once
    Build();
    return true;
}

void CMIDICCSettingsPane::OnDestroy(const GUI::IEvent& event) {
    Release();
    GUI::CWidgetEventsTarget::OnDestroy(event);
}

// Updates the copy in place. The message params read this copy and listen to its event, not to
// that of the last message.
void CMIDICCSettingsPane::CopyLastMessage() { m_messageCopy.Set(*m_lastMessage, false); }

// The lowest channel is also the default, which keeps the default in range whichever lower bound
// applies: a lowest channel of 1 gives 1 to 16 with default 1.
CParamInfo CMIDICCSettingsPane::ChannelInfo() const {
    const auto lowest = static_cast<float>(GetLowestChannel());
    return CParamInfo(kParamTypeInteger, lowest, static_cast<float>(kHighestChannel), lowest);
}

void CMIDICCSettingsPane::BuildMessageWrappers() {
    // The copy is taken now, so that a message received before the page opened is learnt too.
    m_messageCopy.Set(*m_lastMessage, true);
    m_lastMessage->GetChangedEvent().AddListener(&m_messageChanged);
    // This pointer also tells Release that the listener above is registered, so the two must be
    // set and cleared together.
    m_messageChannel = Keep(new CMIDICCMessageFieldWrapper(&m_messageCopy, &IConstMIDICCMessage::GetChannel,
                                                           &m_messageCopy.GetChangedEvent()));
    // The same description as the row param that a Learn link writes to, so both ends of the link
    // agree on the range.
    m_messageChannel->GetWritableInfo().CopyFrom(ChannelInfo());
    m_messageController = Keep(new CMIDICCMessageFieldWrapper(&m_messageCopy, &IConstMIDICCMessage::GetController,
                                                              &m_messageCopy.GetChangedEvent()));
    m_messageController->GetWritableInfo().CopyFrom(ControllerInfo());
}

// m_links keeps the link; the returned pointer is borrowed and is valid until Release. The caller
// adds sources and objects and then enables the link.
CMultipleCaptureParamLink* CMIDICCSettingsPane::AddMultipleLink() {
    auto* link = new CMultipleCaptureParamLink();
    m_links.emplace_back(link);
    return link;
}

// For values that no setting stores: the Learn switches and the "All Parameters " row. They start
// from their defaults each time the page is built. The range is copied in before the value is set.
CCaptureParam* CMIDICCSettingsPane::AddParam(int type, float min, float max, float defaultValue) {
    auto* param = new CCaptureParam();
    param->GetWritableInfo().CopyFrom(CParamInfo(type, min, max, defaultValue));
    param->SetValue(defaultValue);
    m_ownParams.emplace_back(param);
    return param;
}

GUI::LightWidgets::CTextLightWidget* CMIDICCSettingsPane::AddLabel(const char* text, const Graphics::IFont& font) {
    auto* label = new GUI::LightWidgets::CTextLightWidget(true);
    label->GetTextDrawer().SetFont(font);
    m_content.AddLabel(*label, text, true);
    // Measured once both font and text are in, because callers wrap the label in a layout cell
    // straight away.
    label->GetTextDrawer().UpdateSize();
    return label;
}

// The common steps for the table's window controls. m_controls takes the control first, and
// m_fonts must already exist. The min and max text controls do not come through here and bind
// their enabling themselves.
template <class Control>
Control* CMIDICCSettingsPane::AddControl(Control* control, GUI::IWidget& content, Core::C2DSize size) {
    m_controls.emplace_back(control);
    control->SetSize(size);
    control->Create(content);
    SetControlFont(*control, m_fonts->normal);
    control->Invalidate();
    BindEnable(*control);
    return control;
}

void CMIDICCSettingsPane::Build() {
    BuildMessageWrappers();
    // Made before the rows, because BuildRow adds every Learn switch to it, both as source and as
    // object.
    m_exclusionLink = AddMultipleLink();
    m_exclusionLink->SetModifyOnly(true);
    m_exclusionLink->SetMuxFunction(&AnswerZero);
    m_exclusionLink->SetEnabled(true);

    m_content.Create(*this);
    SetContent(&m_content);
    CGroupLayoutCell column(-1, -1, kSettingsPaneHorizontalMargin, kSettingsPaneVerticalMargin, kColumnSpacing,
                            Layout::kVertical);

    // The fonts start from a label's own font.
    GUI::LightWidgets::CTextLightWidget probe(true);
    // Must come before the table's builders, which take the fonts for their labels and controls
    // from m_fonts.
    m_fonts = std::make_unique<SSettingsPaneFonts>(probe.GetTextDrawer().GetFont());

    if (m_enables.GetUseGlobalParam() != nullptr)
        BuildUseGlobalRow(m_content, column);

    auto* table = new CTableLayoutCell(0, 0, kTableHorizontalSpacing, kTableVerticalSpacing);
    column.AddCell(table, CLayoutOptions(), true);
    BuildHeader(*table);
    // A row without cells, left as a gap; each builder below starts its own row.
    table->AddRow({});
    // Has to precede the loop: it creates the three "all" links that BuildRow adds the row's
    // params to.
    BuildAllParametersRow(m_content, *table);
    table->AddRow(CTableLayoutCell::CRowOptions(-1.0f, kSpacerHeight));
    // With 10 parameters and 8 settings this gives 8 rows, so the index is valid in both
    // collections.
    m_rowCount = std::min(m_params->GetCount(), m_settings->GetCount());
    for (int index = 0; index < m_rowCount; ++index)
        BuildRow(index, m_content, *table);

    // Switched on after the last cell is in, so that the size read next takes in the whole table.
    column.SetLayoutEnabled(true);
    m_content.SetSize(column.GetSize());
    m_content.GetRootLightWidget()->SetSize(column.GetSize());
    EnableVerticalScrollBar();
    EnableHorizontalScrollBar();
    // The cells were needed only for placing. The widgets stay, as m_controls and m_content hold
    // them.
    column.ClearCells();
}

void CMIDICCSettingsPane::BuildUseGlobalRow(GUI::IWidget& content, Layout::CGroupLayoutCell& column) {
    auto* row = new CGroupLayoutCell(-1, -1, 0, 0, kRowSpacing, Layout::kHorizontal);
    column.AddCell(row, Placed(Core::Align::kLeft, Core::Align::kTop), true);
    // Made without AddControl and so without BindEnable: this box must stay usable while the rest
    // is disabled, or the switch could not be turned off again.
    auto* box = new DataModel::GUIWidgets::CGUISysParamCheckBox(*m_enables.GetUseGlobalParam());
    m_controls.emplace_back(box);
    box->Create(content);
    box->Invalidate();
    row->AddCell(NewCellOf(*box), CLayoutOptions(), true);
    // Outside the table: the label keeps a label's own font.
    auto* label = new GUI::LightWidgets::CTextLightWidget(true);
    m_content.AddLabel(*label, "Use global setting", true);
    row->AddCell(NewCellOf(*label), CLayoutOptions(), true);
}

// Sets the order of the eleven columns: name, gap, channel, controller, enable, three without a
// heading, response, min and max. BuildRow fills all eleven, with Learn in the first of the three,
// and the "All Parameters " row stops after the response. A column added or moved here must change
// in both of them too.
void CMIDICCSettingsPane::BuildHeader(Layout::CTableLayoutCell& table) {
    const CLayoutOptions top = Placed(Core::Align::kLeft, Core::Align::kTop);
    auto stacked = [this](const char* upper, const char* lower, const Graphics::IFont& lowerFont) {
        auto* cell = new CGroupLayoutCell(-1, -1, 0, 0, 0, Layout::kVertical);
        cell->AddCell(NewCellOf(*AddLabel(upper, m_fonts->bold)), CLayoutOptions(), true);
        cell->AddCell(NewCellOf(*AddLabel(lower, lowerFont)), CLayoutOptions(), true);
        return cell;
    };
    table.AddRow({});
    table.AddCell(NewCellOf(*AddLabel("Parameter Name", m_fonts->bold)), top, true);
    table.AddCell(EmptyCell(), CLayoutOptions(), true);
    // The range is plain text, so it has to agree with the lower bound that GetLowestChannel gives
    // to ChannelInfo.
    table.AddCell(stacked("Channel", m_output ? "(1-16)" : "(0-16)", m_fonts->normal), top, true);
    table.AddCell(stacked("CC", "(0-127)", m_fonts->normal), top, true);
    table.AddCell(stacked("Enable", "MIDI", m_fonts->bold), top, true);
    for (int empty = 0; empty < 3; ++empty)
        table.AddCell(EmptyCell(), CLayoutOptions(), true);
    table.AddCell(NewCellOf(*AddLabel("Response", m_fonts->bold)), top, true);
    table.AddCell(NewCellOf(*AddLabel("Min", m_fonts->bold)), top, true);
    table.AddCell(NewCellOf(*AddLabel("Max", m_fonts->bold)), top, true);
}

namespace {

// Nothing owns the box yet; each caller passes it straight to AddControl, which stores it.
DataModel::GUIWidgets::CGUISysParamTextEditBox* NumberBox(DataModel::Controls::IParamObject& param) {
    auto* box = new DataModel::GUIWidgets::CGUISysParamTextEditBox(param);
    box->GetParamTextControl().GetFormatter().SetContent("{value}");
    return box;
}

} // namespace

void CMIDICCSettingsPane::BuildAllParametersRow(GUI::IWidget& content, Layout::CTableLayoutCell& table) {
    const auto lowest = static_cast<float>(GetLowestChannel());
    table.AddRow({});
    table.AddCell(NewCellOf(*AddLabel("All Parameters ", m_fonts->boldItalic)),
                  Placed(Core::Align::kLeft, Core::Align::kVCentre), true);
    table.AddCell(EmptyCell(), CLayoutOptions(), true);

    // The channel and the response reach their controls and links through pass-through params, so
    // that entering the value the control already shows still sets it in every row.
    auto* channel =
        Keep(MakePassThroughParam(*AddParam(kParamTypeInteger, lowest, static_cast<float>(kHighestChannel), lowest)));
    table.AddCell(NewCellOf(*AddControl(NumberBox(*channel), content, kNumberBoxSize)), CLayoutOptions(), true);
    m_allChannelLink = AddMultipleLink();
    m_allChannelLink->AddSource(channel);
    // Modify-only, since this row starts from fixed defaults and not from the rows' own values,
    // which merely opening the page must leave alone.
    m_allChannelLink->SetModifyOnly(true);
    m_allChannelLink->SetEnabled(true);
    // No box under the controller heading: no link here reaches the rows' controller numbers, so
    // this row cannot set them.
    table.AddCell(EmptyCell(), CLayoutOptions(), true);

    // Needs no pass-through param, as a click on a check box always changes its value.
    CCaptureParam* enable = AddParam(kParamTypeBoolean, 0.0f, 1.0f, 0.0f);
    auto* enableBox = new DataModel::GUIWidgets::CGUISysParamCheckBox(*enable);
    table.AddCell(NewCellOf(*AddControl(enableBox, content, enableBox->GetSize())), CLayoutOptions(), true);
    m_allEnableLink = AddMultipleLink();
    m_allEnableLink->AddSource(enable);
    m_allEnableLink->SetModifyOnly(true);
    m_allEnableLink->SetEnabled(true);
    for (int empty = 0; empty < 3; ++empty)
        table.AddCell(EmptyCell(), CLayoutOptions(), true);

    // As with the channel, a pass-through param, so that picking "Linear" while it is already
    // shown still reaches every row.
    auto* response =
        Keep(MakePassThroughParam(*AddParam(kParamTypeInteger, 0.0f, kMIDICCCurveCount - 1, kMIDICCLinearCurve)));
    table.AddCell(NewCellOf(*AddResponseList(*response, content)), CLayoutOptions(), true);
    m_allResponseLink = AddMultipleLink();
    m_allResponseLink->AddSource(response);
    m_allResponseLink->SetModifyOnly(true);
    m_allResponseLink->SetEnabled(true);
}

GUI::IWidget* CMIDICCSettingsPane::AddResponseList(IParam& param, GUI::IWidget& content) {
    auto* list = AddControl(new DataModel::GUIWidgets::CGUISysParamDropDownList(param), content, kResponseListSize);
    int bytes = 0;
    // Each name counts with its terminating zero, 87 bytes for the thirteen names. Every code
    // needs a name, as a missing entry would be a null pointer here.
    for (const char* name : kResponseNames)
        bytes += static_cast<int>(std::char_traits<char>::length(name)) + 1;
    list->ReserveItems(kMIDICCCurveCount, bytes);
    // Added in table order, so that an item's position is its curve code.
    for (const char* name : kResponseNames)
        list->AddItem(name);
    list->Invalidate();
    return list;
}

// Edits one end of the value range of a setting, in the parameter's own units and limits. The flag
// picks the getter, setter, default and name together, so that they cannot get mixed up.
GUI::ILightWidget* CMIDICCSettingsPane::BuildBoundControl(const IConstParamInfo& param, IMIDICCSetting& setting,
                                                          bool maximum) {
    CParamInfo info(param);
    // Each bound defaults to its own end: for a parameter from 0 to 10, Min gets 0 and Max gets
    // 10, which is the full range.
    info.SetDefault(maximum ? param.GetMax() : param.GetMin());
    // A parameter called Gain gives "Min Gain" and "Max Gain". The name must not be null, as it is
    // appended to a std::string.
    info.SetName((std::string(maximum ? "Max " : "Min ") + param.GetName()).c_str());
    auto* wrapper = Keep(new CSettingFloatWrapper(&setting, maximum ? &IMIDICCSetting::GetMax : &IMIDICCSetting::GetMin,
                                                  maximum ? &IMIDICCSetting::SetMax : &IMIDICCSetting::SetMin, info));
    auto* control = new DataModel::GUIWidgets::CGUIParamTextControl(*wrapper, true);
    auto& formatter = control->GetTextViewer().GetFormatter();
    const char* unit = param.GetUnit();
    // Without a unit the placeholder is left out along with the space before it, so the
    // right-aligned text does not end in a blank.
    formatter.SetContent(unit == nullptr || *unit == '\0' ? "{text_value}" : "{text_value} {unit}");
    formatter.SetValueSuffix(true);
    Graphics::CTextDrawer& drawer = control->GetTextDrawer();
    drawer.SetFont(m_fonts->normal);
    drawer.SetFormat(Graphics::CTextFormat(Graphics::CTextFormat::kSingleLine, Graphics::CTextFormat::kVCenter,
                                           Graphics::CTextFormat::kRight));
    drawer.SetAutoSize(false, true);
    // One width for every bound keeps the column even; the height stays as it is.
    control->SetSize({kBoundControlWidth, control->GetSize().height});
    drawer.UpdateSize();
    control->SetPixelRange(kBoundControlPixelRange);
    GUI::CCursor cursor(LoadCursorA(nullptr, IDC_SIZENS));
    control->SetCursor(&cursor);
    // Goes into the content's widget tree and not into m_controls, so clearing m_controls does not
    // remove it.
    m_content.GetRootLightWidget()->AddChild(control, true);
    BindEnable(*control);
    return control;
}

// Needs the message params, the exclusion link and the three "all" links from the earlier steps,
// and an index below m_rowCount. The wrappers keep the address of the setting, so it must stay in
// place until Release.
void CMIDICCSettingsPane::BuildRow(int index, GUI::IWidget& content, Layout::CTableLayoutCell& table) {
    IMIDICCSetting& setting = *m_settings->GetAt(index);
    const IConstParamInfo& param = m_params->GetAt(index)->GetInfo();

    auto* learnChannel = new DataModel::Objects::CCaptureParamLink(m_messageChannel);
    auto* learnController = new DataModel::Objects::CCaptureParamLink(m_messageController);
    m_links.emplace_back(learnChannel);
    m_links.emplace_back(learnController);
    // Turns the enabled state of a link into a param, so that the Learn switch can drive it
    // through a link like any other value.
    auto* learnChannelEnable = Keep(MakeEnableParam(*learnChannel));
    auto* learnControllerEnable = Keep(MakeEnableParam(*learnController));

    table.AddRow({});
    table.AddCell(NewCellOf(*AddLabel(param.GetName(), m_fonts->normal)),
                  Placed(Core::Align::kLeft, Core::Align::kVCentre), true);
    table.AddCell(EmptyCell(), CLayoutOptions(), true);

    auto* channel =
        Keep(new CSettingIntWrapper(&setting, &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel, ChannelInfo()));
    learnChannel->ConnectDestination(channel);
    // The channel param has three writers: its number box, the Learn link and the "All Parameters
    // " link. All of them end in the same SetChannel.
    m_allChannelLink->AddObject(channel);
    table.AddCell(NewCellOf(*AddControl(NumberBox(*channel), content, kNumberBoxSize)), CLayoutOptions(), true);

    auto* controller = Keep(new CSettingIntWrapper(&setting, &IMIDICCSetting::GetController,
                                                   &IMIDICCSetting::SetController, ControllerInfo()));
    // While Learn is on, a message on channel 3 with controller 74 puts 3 and 74 into this row.
    learnController->ConnectDestination(controller);
    table.AddCell(NewCellOf(*AddControl(NumberBox(*controller), content, kNumberBoxSize)), CLayoutOptions(), true);

    auto* enable = Keep(MakeEnableParam(setting));
    m_allEnableLink->AddObject(enable);
    auto* enableBox = new DataModel::GUIWidgets::CGUISysParamCheckBox(*enable);
    table.AddCell(NewCellOf(*AddControl(enableBox, content, enableBox->GetSize())), CLayoutOptions(), true);

    CCaptureParam* learn = AddParam(kParamTypeBoolean, 0.0f, 1.0f, 0.0f);
    m_exclusionLink->AddSource(learn);
    m_exclusionLink->AddObject(learn);
    // Passes the Learn value to both message links: 1 enables them and 0 disables them. If row 2
    // is learning and Learn is pressed in row 5, the exclusion link writes 0 to row 2, and this
    // link of row 2 then cuts it off from the messages.
    CMultipleCaptureParamLink* rowLearn = AddMultipleLink();
    rowLearn->AddSource(learn);
    rowLearn->AddObject(learnChannelEnable);
    rowLearn->AddObject(learnControllerEnable);
    rowLearn->SetEnabled(true);
    auto* learnBox = new DataModel::GUIWidgets::CGUISysParamCheckBox(*learn);
    learnBox->SetPushLike(true);
    table.AddCell(NewCellOf(*AddControl(learnBox, content, kLearnSize)), CLayoutOptions(), true);
    learnBox->SetCaption("Learn"); // a caption reaches the control once its window exists
    table.AddCell(EmptyCell(), CLayoutOptions(), true);
    table.AddCell(EmptyCell(), CLayoutOptions(), true);

    auto* response =
        Keep(new CSettingIntWrapper(&setting, &IMIDICCSetting::GetCurve, &IMIDICCSetting::SetCurve, ResponseInfo()));
    m_allResponseLink->AddObject(response);
    table.AddCell(NewCellOf(*AddResponseList(*response, content)), CLayoutOptions(), true);

    table.AddCell(NewCellOf(*BuildBoundControl(param, setting, false)), CLayoutOptions(), true);
    table.AddCell(NewCellOf(*BuildBoundControl(param, setting, true)), CLayoutOptions(), true);
}

void CMIDICCSettingsPane::Release() {
    m_content.HideForRelease();
    // All links are disconnected before the first is destroyed, because they act on each other: a
    // row's Learn link drives the enable params of its two message links.
    for (auto& link : m_links)
        link->Disconnect();
    m_links.clear();
    // The controls and text controls leave the params' events before the params go.
    m_controls.clear();
    m_content.RemoveLabels(); // the labels and the min and max text controls
    m_enables.Release();
    // Before m_ownParams, since the pass-through params were made on params held there.
    m_wrappers.clear();
    m_ownParams.clear();
    if (m_messageChannel != nullptr) // set while the page listens to the last message
        m_lastMessage->GetChangedEvent().RemoveListener(&m_messageChanged);
    // These pointers were borrowed from objects that are now gone. Clearing them keeps a later
    // Release from removing the listener again, and Build sets them anew.
    m_exclusionLink = nullptr;
    m_allChannelLink = nullptr;
    m_allEnableLink = nullptr;
    m_allResponseLink = nullptr;
    m_messageChannel = nullptr;
    m_messageController = nullptr;
    m_rowCount = 0;
}

} // namespace Orvik::Audio::Plugin
