// The parts every page of the settings dialog builds the same way.
#include "Orvik/Audio/Plugin/SettingsDialogPaneParts.h"

#include "Orvik/Graphics/ColorDrawer.h"

namespace Orvik::Audio::Plugin {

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

CSettingsPaneEnables::CSettingsPaneEnables(Core::TValue<bool>* useGlobal) {
    if (useGlobal == nullptr)
        return;
    m_link = std::make_unique<DataModel::Objects::CMultipleCaptureParamLink>();
    m_link->SetEnabled(true);
    m_link->SetReversed(true);
    m_useGlobal.reset(MakeBoolValueParam(*useGlobal, MakeSwitchInfo()));
    m_link->AddSource(m_useGlobal.get());
}

CSettingsPaneEnables::~CSettingsPaneEnables() {
    Release();
    m_link.reset(); // before the source param it listens to
}

void CSettingsPaneEnables::Bind(Core::IEnable& control) {
    if (m_link == nullptr)
        return;
    if (m_link->GetSourcesCount() == 0) // released by an earlier window of the page
        m_link->AddSource(m_useGlobal.get());
    m_enables.emplace_back(MakeEnableParam(control));
    m_link->AddObject(m_enables.back().get());
}

void CSettingsPaneEnables::Release() {
    if (m_link != nullptr)
        m_link->Disconnect();
    m_enables.clear();
}

} // namespace Orvik::Audio::Plugin
