// A MIDI control change (channel, controller, value): the last one the plug-in received, which the
// streaming thread writes and the editor shows, and the stack copies that collect one.
#pragma once

#include "Orvik/Core/EventProvider.h"
#include "Orvik/System/CriticalSection.h"
#include "Orvik/System/MTEventProvider.h"

namespace Orvik::Audio::Plugin {

// The three fields of a message, read or written as one.
struct SMIDICCMessageData {
    int channel = 0;    // 1 to 16; 0 before any message
    int controller = 0; // 0 to 127
    int value = 0;      // 0 to 127

    friend bool operator==(const SMIDICCMessageData&, const SMIDICCMessageData&) = default;
};

class IConstMIDICCMessage {
public:
    virtual int GetChannel() const = 0;
    virtual int GetController() const = 0;
    virtual int GetValue() const = 0;
    // Notified when the message changes.
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    virtual ~IConstMIDICCMessage() = default;

    // The message is written on the streaming thread and read on others: one consistent copy of
    // all three fields, never the channel of one message with the value of the next.
    virtual SMIDICCMessageData GetData() const = 0;
};

class IMIDICCMessage : public virtual IConstMIDICCMessage {
public:
    // Each stores and notifies only on a change.
    virtual void SetChannel(int channel) = 0;
    virtual void SetController(int controller) = 0;
    virtual void SetValue(int value) = 0;
    // Takes all three fields of `source` at once and notifies once; without `force` an identical
    // source changes and notifies nothing.
    virtual void Set(const IConstMIDICCMessage& source, bool force) = 0;
};

// All fields 0 at construction. The fields sit under a small lock of the message's own, held only
// for a copy; listeners run after it is released. Making one allocates nothing, so the host
// binding collects a block's message in a stack copy on the streaming thread.
class CMIDICCMessage : public virtual IMIDICCMessage {
public:
    CMIDICCMessage() = default;
    CMIDICCMessage(const CMIDICCMessage&) = delete;
    CMIDICCMessage& operator=(const CMIDICCMessage&) = delete;
    ~CMIDICCMessage() override = default;

    int GetChannel() const override { return GetData().channel; }
    int GetController() const override { return GetData().controller; }
    int GetValue() const override { return GetData().value; }
    // Listeners may subscribe on one thread while the streaming thread notifies.
    Core::IEventProvider& GetChangedEvent() override { return m_changedEvent; }
    SMIDICCMessageData GetData() const override;

    void SetChannel(int channel) override;
    void SetController(int controller) override;
    void SetValue(int value) override;
    void Set(const IConstMIDICCMessage& source, bool force) override;

private:
    void SetField(int SMIDICCMessageData::*field, int value);

    SMIDICCMessageData m_data; // guarded by m_lock
    mutable System::CCriticalSection m_lock;
    System::CMTEventProvider m_changedEvent;
};

} // namespace Orvik::Audio::Plugin
