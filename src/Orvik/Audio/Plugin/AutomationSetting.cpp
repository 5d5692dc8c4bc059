// The automation setting: its switch, its stored form and the list copy.
#include "Orvik/Audio/Plugin/AutomationSetting.h"

#include "Orvik/Serialization/DataStream.h"

#include <algorithm>

namespace Orvik::Audio::Plugin {

namespace {

// The version written with every setting; readers do not act on it yet.
constexpr int kAutomationSettingVersion = 1;

} // namespace

CAutomationSetting& CAutomationSetting::operator=(const CAutomationSetting& other) {
    // A std::atomic cannot be copy-assigned, so the flag is loaded from one object and stored into
    // the other.
    m_enabled.store(other.IsEnabled());
    return *this;
}

void CAutomationSetting::SetEnabled(bool enabled) {
    // The exchange stores and returns the old value in one step. If two threads both switch from
    // off to on, one gets false and notifies, and the other gets true and returns.
    if (m_enabled.exchange(enabled) == enabled)
        return;
    m_enabledChangedEvent.Notify();
    m_changedEvent.Notify();
}

bool CAutomationSetting::Serialize(Serialization::IWriteDataStream& stream) const {
    bool result = stream.WriteInt("version", kAutomationSettingVersion);
    // The write stands left of && so that it still happens after a failed version write.
    result = stream.WriteBool("enabled", IsEnabled()) && result;
    return result;
}

bool CAutomationSetting::DeSerialize(const Serialization::IReadDataStream& stream) {
    bool enabled = IsEnabled();
    int version = 0;
    bool result = stream.ReadInt("version", version);
    result = stream.ReadBool("enabled", enabled) && result;
    // Applied even when the version read failed, so a false result does not mean that the switch
    // stayed as it was.
    SetEnabled(enabled);
    return result;
}

void CopyAutomationSettingsList(const Containers::IConstVector<IAutomationSetting>& source,
                                Containers::IVector<IAutomationSetting>& destination) {
    const int count = std::min(source.GetCount(), destination.GetCount());
    // Going through SetEnabled means that only items whose switch really changes notify their
    // listeners.
    for (int index = 0; index < count; ++index)
        destination.GetAt(index)->SetEnabled(source.GetAt(index)->IsEnabled());
}

} // namespace Orvik::Audio::Plugin
