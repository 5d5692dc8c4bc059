// Whether one output parameter of the plug-in is published to the host's automation: an on/off
// switch per output parameter, held by the MIDI controller and, as defaults, the global settings.
#pragma once

#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/Enable.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/Serialization/Serializable.h"
#include "Orvik/System/MTEventProvider.h"

#include <atomic>

namespace Orvik::Audio::Plugin {

// The switch is the IEnable part.
class IAutomationSetting : public virtual Core::IEnable {
public:
    // Notified after the switch changed.
    virtual Core::IEventProvider& GetChangedEvent() = 0;
};

// A new setting is enabled. The switch is one atomic flag, so the streaming thread reads it whole
// while a user-interface thread writes it.
class CAutomationSetting : public virtual IAutomationSetting, public virtual Serialization::ISerializable {
public:
    CAutomationSetting() = default;
    // Copies take the switch; the events of the copy are fresh and empty.
    CAutomationSetting(const CAutomationSetting& other) : m_enabled(other.IsEnabled()) {}
    explicit CAutomationSetting(const IAutomationSetting& source) : m_enabled(source.IsEnabled()) {}
    // Copies the switch without notifying anything; the events stay as they are.
    CAutomationSetting& operator=(const CAutomationSetting& other);
    ~CAutomationSetting() override = default;

    bool IsEnabled() const override { return m_enabled.load(); }
    // On a change: stores, notifies the enable-changed event, then the changed event.
    void SetEnabled(bool enabled) override;
    Core::IEventProvider& GetEnabledChangedEvent() override { return m_enabledChangedEvent; }
    Core::IEventProvider& GetChangedEvent() override { return m_changedEvent; }

    // "version" (1) then "enabled".
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads "version" (not acted on) and "enabled", notifying as SetEnabled does; the AND of both.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Two settings are equal when their switches are.
    friend bool operator==(const CAutomationSetting& first, const CAutomationSetting& second) {
        return first.IsEnabled() == second.IsEnabled();
    }

private:
    std::atomic<bool> m_enabled{true};
    System::CMTEventProvider m_changedEvent;
    System::CMTEventProvider m_enabledChangedEvent;
};

// Settings held by value (step growth, step 1), seen as a vector of the interface.
using CAutomationSettings = CoreUtilities::TDynamicCollection<CAutomationSetting, IAutomationSetting>;

// SetEnabled of destination item i with source item i for every index both lists have; the
// destination keeps its other items and its count.
void CopyAutomationSettingsList(const Containers::IConstVector<IAutomationSetting>& source,
                                Containers::IVector<IAutomationSetting>& destination);

} // namespace Orvik::Audio::Plugin
