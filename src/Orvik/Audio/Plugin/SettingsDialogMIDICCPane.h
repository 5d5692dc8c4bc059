// The MIDI control-change page of the settings dialog: one row per parameter with its channel, CC
// number, switch, Learn, response curve, minimum and maximum, an "All Parameters " row that sets a
// column for every row, and the optional "Use global setting" switch that disables the whole page.
#pragma once

#include "Orvik/Audio/Plugin/MIDICCMessage.h"
#include "Orvik/Audio/Plugin/MIDICCSetting.h"
#include "Orvik/Audio/Plugin/SettingsDialogPaneParts.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/Enable.h"
#include "Orvik/Core/Value.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/DisconnectAndPause.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/PropertyValue.h"
#include "Orvik/GUI/EventTargets.h"
#include "Orvik/GUI/ForwardingTargets.h"
#include "Orvik/GUI/LightWidget.h"
#include "Orvik/GUI/Widgets/ScrollablePane.h"
#include "Orvik/Graphics/IFont.h"

#include <memory>
#include <vector>

namespace Orvik::GUI::LightWidgets {
class CTextLightWidget;
}
namespace Orvik::Layout {
class CGroupLayoutCell;
class CTableLayoutCell;
} // namespace Orvik::Layout

namespace Orvik::Audio::Plugin {

// The response names the page shows, by curve code ("Fast 5" ... "Linear" ... "Slow 5"): display
// texts of their own, not the names the settings are stored with. Null outside 0 to 12.
const char* GetMIDICCResponseDisplayName(int code);

// A setting field published as a param of the page: a write through it is clamped into the
// description's range (a NaN is dropped) before the setting sees it, so no link or control stores
// a channel, CC or bound the row could not show; it announces its own writes.
template <class Target, class GetT, class SetT>
class TSettingsPaneWrapper
    : public DataModel::TCaptureValueWrapper<Target, DataModel::Objects::IConstParamInfo,
                                             DataModel::Objects::CParamInfo, GetT, SetT, Core::CEventProvider> {
    using Base = DataModel::TCaptureValueWrapper<Target, DataModel::Objects::IConstParamInfo,
                                                 DataModel::Objects::CParamInfo, GetT, SetT, Core::CEventProvider>;

public:
    TSettingsPaneWrapper(Target* target, typename Base::Getter getter, typename Base::Setter setter,
                         const DataModel::Objects::IConstParamInfo& info)
        : Base(target, getter, setter, nullptr, nullptr) {
        this->GetWritableInfo().CopyFrom(info);
    }
    void SetValue(float value) override {
        if (value != value)
            return;
        Base::SetValue(DataModel::Objects::ClampToRange(value, this->GetInfo()));
    }
};

// A field of the last received message as a read-only param, refreshed on the message's event.
using CMIDICCMessageFieldWrapper =
    DataModel::TConstCaptureValueWrapper<IConstMIDICCMessage, DataModel::Objects::IConstParamInfo,
                                         DataModel::Objects::CParamInfo, int, Core::CEventProvider>;

// The page is built when its window is created and released when the window goes (or with the
// page). It borrows all four objects; they must outlive the page's window. The last message is read
// on the interface thread only (the caller's timer proxy); the page takes channel and CC from one
// consistent copy of it, never the channel of one message with the CC of the next.
class CMIDICCSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget {
public:
    using IConstParam = DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo>;
    using IParam = DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>;

    CMIDICCSettingsPane(IConstMIDICCMessage& lastMessage, Containers::IConstVector<IConstParam>& params,
                        Containers::IVector<IMIDICCSetting>& settings, Core::TValue<bool>* useGlobal);
    ~CMIDICCSettingsPane() override;
    CMIDICCSettingsPane(const CMIDICCSettingsPane&) = delete;
    CMIDICCSettingsPane& operator=(const CMIDICCSettingsPane&) = delete;

    // The output page: channels 1 to 16 instead of 0 (any channel) to 16. Set before the window.
    void SetOutputFlavour(bool output) { m_output = output; }
    bool IsOutputFlavour() const { return m_output; }
    // The lowest channel of the page.
    int GetLowestChannel() const { return m_output ? 1 : 0; }

    GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    // The number of parameter rows built (0 before the window exists).
    int GetRowCount() const { return m_rowCount; }

private:
    void Build();
    void Release();
    void BuildMessageWrappers();
    void BuildUseGlobalRow(GUI::IWidget& content, Layout::CGroupLayoutCell& column);
    // The control's enabled state follows "Use global setting" (reversed): only with that value.
    void BindEnable(Core::IEnable& control) { m_enables.Bind(control); }
    void BuildHeader(Layout::CTableLayoutCell& table);
    void BuildAllParametersRow(GUI::IWidget& content, Layout::CTableLayoutCell& table);
    void BuildRow(int index, GUI::IWidget& content, Layout::CTableLayoutCell& table);
    // The row's min or max text control over a copy of the parameter's description.
    GUI::ILightWidget* BuildBoundControl(const DataModel::Objects::IConstParamInfo& param, IMIDICCSetting& setting,
                                         bool maximum);
    // Created in the content, shown from its param, sized, put under "Use global setting".
    template <class Control> Control* AddControl(Control* control, GUI::IWidget& content, Core::C2DSize size);
    GUI::LightWidgets::CTextLightWidget* AddLabel(const char* text, const Graphics::IFont& font);
    DataModel::Objects::CMultipleCaptureParamLink* AddMultipleLink();
    DataModel::Objects::CCaptureParam* AddParam(int type, float min, float max, float defaultValue);
    // The description of the page's channels (L to 16, default L).
    DataModel::Objects::CParamInfo ChannelInfo() const;
    // A response list over the param (a curve code): the names in value order, the normal font.
    GUI::IWidget* AddResponseList(IParam& param, GUI::IWidget& content);
    template <class T> T* Keep(T* wrapper) {
        m_wrappers.emplace_back(wrapper);
        return wrapper;
    }
    void CopyLastMessage();

    IConstMIDICCMessage* m_lastMessage;
    Containers::IConstVector<IConstParam>* m_params;
    Containers::IVector<IMIDICCSetting>* m_settings;
    bool m_output = false;
    int m_rowCount = 0;

    // The content and its root light widget (the adapter's), and the "Use global setting" switch.
    CSettingsPaneContent m_content;
    CSettingsPaneEnables m_enables;
    // One copy of the last message: the Learn sources read channel and CC from it together.
    CMIDICCMessage m_messageCopy;
    Core::TCommand<CMIDICCSettingsPane> m_messageChanged{this, &CMIDICCSettingsPane::CopyLastMessage};

    // What a build makes, released in this order.
    std::vector<std::unique_ptr<DataModel::IDisconnectAndPause>> m_links; // multiple and one-to-one
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> m_ownParams;
    std::vector<std::unique_ptr<DataModel::TIConstCaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo>>>
        m_wrappers;
    std::vector<std::unique_ptr<GUI::IWidget>> m_controls;

    DataModel::Objects::CMultipleCaptureParamLink* m_exclusionLink = nullptr;
    DataModel::Objects::CMultipleCaptureParamLink* m_allChannelLink = nullptr;
    DataModel::Objects::CMultipleCaptureParamLink* m_allEnableLink = nullptr;
    DataModel::Objects::CMultipleCaptureParamLink* m_allResponseLink = nullptr;
    CMIDICCMessageFieldWrapper* m_messageChannel = nullptr;
    CMIDICCMessageFieldWrapper* m_messageController = nullptr;
    std::unique_ptr<SSettingsPaneFonts> m_fonts;
};

} // namespace Orvik::Audio::Plugin
