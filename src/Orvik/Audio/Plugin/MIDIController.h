// The MIDI state of one plug-in instance: a MIDI CC setting per input parameter ("Bypass" first)
// and per output parameter, an automation setting per output parameter, and the last control
// change received.
#pragma once

#include "Orvik/Audio/Plugin/AutomationSetting.h"
#include "Orvik/Audio/Plugin/MIDICCMessage.h"
#include "Orvik/Audio/Plugin/MIDICCSetting.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/EventProvider.h"

namespace Orvik::Audio::Plugin {

class IMIDIController {
public:
    virtual const Containers::IVector<IMIDICCSetting>& GetInputCCSettings() const = 0;
    virtual Containers::IVector<IMIDICCSetting>& GetInputCCSettings() = 0;
    virtual const Containers::IVector<IMIDICCSetting>& GetOutputCCSettings() const = 0;
    virtual Containers::IVector<IMIDICCSetting>& GetOutputCCSettings() = 0;
    virtual const Containers::IVector<IAutomationSetting>& GetOutputAutomationSettings() const = 0;
    virtual Containers::IVector<IAutomationSetting>& GetOutputAutomationSettings() = 0;
    virtual IMIDICCMessage& GetLastMessage() = 0;
    virtual ~IMIDIController() = default;
};

// The list sizes are fixed at construction; every later change (the global settings, presets, the
// settings dialog) writes into the existing items, so pointers to them stay valid.
class CMIDIController : public virtual IMIDIController {
public:
    // `inputsCount` counts "Bypass"; new settings are defaults, automation settings enabled.
    CMIDIController(int inputsCount, int outputsCount)
        : m_inputCCSettings(inputsCount), m_outputCCSettings(outputsCount), m_automationSettings(outputsCount) {}
    CMIDIController(const CMIDIController&) = delete;
    CMIDIController& operator=(const CMIDIController&) = delete;
    ~CMIDIController() override = default;

    // An event for the controller's owners; the controller never notifies it itself.
    virtual Core::IEventProvider& GetChangedEvent() { return m_changedEvent; }

    const Containers::IVector<IMIDICCSetting>& GetInputCCSettings() const override { return m_inputCCSettings; }
    Containers::IVector<IMIDICCSetting>& GetInputCCSettings() override { return m_inputCCSettings; }
    const Containers::IVector<IMIDICCSetting>& GetOutputCCSettings() const override { return m_outputCCSettings; }
    Containers::IVector<IMIDICCSetting>& GetOutputCCSettings() override { return m_outputCCSettings; }
    const Containers::IVector<IAutomationSetting>& GetOutputAutomationSettings() const override {
        return m_automationSettings;
    }
    Containers::IVector<IAutomationSetting>& GetOutputAutomationSettings() override { return m_automationSettings; }
    IMIDICCMessage& GetLastMessage() override { return m_lastMessage; }

private:
    CMIDICCSettings m_inputCCSettings;
    CMIDICCSettings m_outputCCSettings;
    CAutomationSettings m_automationSettings;
    CMIDICCMessage m_lastMessage;
    Core::CEventProvider m_changedEvent;
};

} // namespace Orvik::Audio::Plugin
