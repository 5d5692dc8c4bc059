// The parts every page of the settings dialog builds the same way.
#include "Orvik/Audio/Plugin/SettingsDialogPaneParts.h"

#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/GUI/WidgetLayoutCells.h"
#include "Orvik/Graphics/ColorDrawer.h"

namespace Orvik::Audio::Plugin {

// Makes the building blocks from which a settings page assembles its layout, controls and
// bindings. The free functions return new layout cells and property params, which nothing here
// keeps, so the caller takes charge of them. The fonts object derives three table fonts from one
// label font, and the content object hosts the labels on its root light widget. The enables object
// links one switch param to the enabled states of the bound controls; it can be released and bound
// again when a page is rebuilt.
Layout::CLayoutOptions LeftPlacement() {
    Layout::CLayoutOptions options;
    options.SetHorizontalAlignment(Core::Align::kLeft);
    return options;
}

Layout::CGroupLayoutCell* NewPaneRow(int spacing) {
    auto* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, spacing, Layout::kHorizontal);
    row->SetAutoWidth(true);
    row->SetAutoHeight(true);
    return row;
}

Layout::ILayoutCell* NewCellOf(GUI::IWidget& widget) {
    return new GUI::CWidgetLayoutCell(&widget, 0, 0, 0, Layout::kHorizontal);
}

Layout::ILayoutCell* NewCellOf(GUI::ILightWidget& widget) {
    return new GUI::CLightWidgetLayoutCell(&widget, 0, 0, 0, Layout::kHorizontal);
}

DataModel::Objects::CParamInfo MakeSwitchInfo() {
    return DataModel::Objects::CParamInfo(DataModel::Objects::kParamTypeBoolean, 0.0f, 1.0f, 0.0f);
}

DataModel::IPropertyParam* MakeBoolValueParam(Core::TValue<bool>& value,
                                              const DataModel::Objects::IConstParamInfo& info) {
    return DataModel::MakePropertyWrapper(&value, info, &Core::TValue<bool>::GetValue, &Core::TValue<bool>::SetValue);
}

DataModel::IPropertyParam* MakeDoubleValueParam(Core::TValue<double>& value,
                                                const DataModel::Objects::IConstParamInfo& info) {
    return DataModel::MakePropertyWrapper(&value, info, &Core::TValue<double>::GetValue,
                                          &Core::TValue<double>::SetValue);
}

DataModel::IPropertyParam* MakeEnableParam(Core::IEnable& target) {
    return DataModel::MakePropertyWrapper(&target, MakeSwitchInfo(), &Core::IConstEnable::IsEnabled,
                                          &Core::IEnable::SetEnabled);
}

// Unlike the value and enable params above, this one also forwards BeginCapture and EndCapture, so
// a gesture made on the wrapper reaches the wrapped param.
DataModel::IPropertyParam* MakePassThroughParam(DataModel::Objects::CCaptureParam& param) {
    using DataModel::Objects::CCaptureParam;
    return DataModel::MakePropertyWrapper(&param, param.GetInfo(), &CCaptureParam::GetValue, &CCaptureParam::SetValue,
                                          &CCaptureParam::BeginCapture, &CCaptureParam::EndCapture);
}

void SetControlFont(GUI::Widgets::CTextEditBoxBase& box, const Graphics::IFont& font) { box.SetFont(font); }

void SetControlFont(GUI::Widgets::CDropDownListWidgetBase& list, const Graphics::IFont& font) { list.SetFont(font); }

void SetControlFont(GUI::Widgets::CCheckBoxBase& box, const Graphics::IFont& font) {
    // The font goes to the native window, so a call made before the box has its window has no
    // effect. FALSE asks for no immediate redraw.
    if (box.GetHandle() != nullptr)
        SendMessageA(box.GetHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(font.GetHandle()), FALSE);
}

namespace {

constexpr int kTableFontHeight = 14;
constexpr int kBoldWeight = 700;

// The shared font of a label; the default font when the label shows another kind.
Graphics::CSharedFont CopyOfLabelFont(const Graphics::IFont& labelFont) {
    if (const auto* shared = dynamic_cast<const Graphics::CSharedFont*>(&labelFont))
        return Graphics::CSharedFont(*shared);
    return Graphics::CSharedFont(*dynamic_cast<const Graphics::CSharedFont*>(Graphics::GetDefaultFont()));
}

} // namespace

// Bold and boldItalic are copied from normal before the body runs, while it still has the label's
// height, so each of the three needs its own SetHeight.
SSettingsPaneFonts::SSettingsPaneFonts(const Graphics::IFont& labelFont)
    : normal(CopyOfLabelFont(labelFont)), bold(normal), boldItalic(normal) {
    normal.SetHeight(kTableFontHeight);
    bold.SetHeight(kTableFontHeight);
    bold.SetWeight(kBoldWeight);
    boldItalic.SetHeight(kTableFontHeight);
    boldItalic.SetWeight(kBoldWeight);
    boldItalic.SetItalic(true);
}

CSettingsPaneContent::CSettingsPaneContent()
    : GUI::CLightWidgetAdapter(new GUI::LightWidgets::CGraphicsLightWidget(new Graphics::CColorDrawer(
                                   Graphics::CColor::FromColorRef(GetSysColor(COLOR_WINDOW)), true)),
                               true) {}

void CSettingsPaneContent::AddLabel(GUI::LightWidgets::CTextLightWidget& label, const char* text, bool owned) {
    label.GetText().SetValue(text);
    label.GetTextDrawer().SetAutoSize(true, true);
    GetRootLightWidget()->AddChild(&label, owned);
}

void CSettingsPaneContent::RemoveLabels() { GetRootLightWidget()->RemoveAllChildren(); }

void CSettingsPaneContent::HideForRelease() {
    if (GetHandle() != nullptr)
        GUI::ShowWindowHandle(GetHandle(), false);
}

CSettingsPaneEnables::CSettingsPaneEnables(Core::TValue<bool>* useGlobal) {
    // Without a value both pointers stay null, which Bind and Release test before touching the
    // link.
    if (useGlobal == nullptr)
        return;
    m_link = std::make_unique<DataModel::Objects::CMultipleCaptureParamLink>();
    m_link->SetEnabled(true);
    // Reversal turns the switch into its opposite: switch on (1) gives enabled 0, switch off (0)
    // gives enabled 1.
    m_link->SetReversed(true);
    m_useGlobal.reset(MakeBoolValueParam(*useGlobal, MakeSwitchInfo()));
    m_link->AddSource(m_useGlobal.get());
}

// Members are destroyed in reverse order of declaration, so without the explicit reset m_link
// would go after m_useGlobal, its source.
CSettingsPaneEnables::~CSettingsPaneEnables() {
    Release();
    m_link.reset(); // before the source param it listens to
}

void CSettingsPaneEnables::Bind(Core::IEnable& control) {
    if (m_link == nullptr)
        return;
    if (m_link->GetSourcesCount() == 0) // released by an earlier window of the page
        m_link->AddSource(m_useGlobal.get());
    // The vector owns the param while the link receives a bare pointer. Growth of the vector moves
    // only the unique_ptr, so pointers already given to the link stay valid.
    m_enables.emplace_back(MakeEnableParam(control));
    m_link->AddObject(m_enables.back().get());
}

void CSettingsPaneEnables::Release() {
    // Disconnect comes before the clear because the link still points at the enable params. It
    // drops the source too, which is why Bind checks the source count.
    if (m_link != nullptr)
        m_link->Disconnect();
    m_enables.clear();
}

} // namespace Orvik::Audio::Plugin
