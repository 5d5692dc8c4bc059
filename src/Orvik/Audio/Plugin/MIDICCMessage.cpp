// The MIDI CC message: its fields under the message's own lock and its change notifications.
#include "Orvik/Audio/Plugin/MIDICCMessage.h"

#include "Orvik/Core/AutoLock.h"

namespace Orvik::Audio::Plugin {

SMIDICCMessageData CMIDICCMessage::GetData() const {
    Core::CAutoLock lock(&m_lock);
    return m_data;
}

void CMIDICCMessage::SetField(int SMIDICCMessageData::*field, int value) {
    {
        Core::CAutoLock lock(&m_lock);
        if (m_data.*field == value)
            return;
        m_data.*field = value;
    }
    m_changedEvent.Notify();
}

void CMIDICCMessage::SetChannel(int channel) { SetField(&SMIDICCMessageData::channel, channel); }
void CMIDICCMessage::SetController(int controller) { SetField(&SMIDICCMessageData::controller, controller); }
void CMIDICCMessage::SetValue(int value) { SetField(&SMIDICCMessageData::value, value); }

void CMIDICCMessage::Set(const IConstMIDICCMessage& source, bool force) {
    // Read before this message's lock is taken: the source may be this message.
    const SMIDICCMessageData data = source.GetData();
    {
        Core::CAutoLock lock(&m_lock);
        if (!force && m_data == data)
            return;
        m_data = data;
    }
    m_changedEvent.Notify();
}

} // namespace Orvik::Audio::Plugin
