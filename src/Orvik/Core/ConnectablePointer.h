// A pointer to an object of the model that a binding connects and re-connects (the action of an
// action button), with the events its users move their subscriptions on.
#pragma once

#include "Orvik/Core/Connect.h"
#include "Orvik/Core/EventProvider.h"

namespace Orvik::Core {

// The object is never owned and may be null (disconnected). Each Connect raises the before-change
// event while the old object is still held, so that listeners leave it, then the after-change event
// once the new one is held, so that they join it; both fire even when the pointer does not change.
template <class T> class TConnectablePointer : public virtual TIConnect<T> {
public:
    explicit TConnectablePointer(T* object) : m_object(object) {}
    TConnectablePointer(const TConnectablePointer&) = delete;
    TConnectablePointer& operator=(const TConnectablePointer&) = delete;

    void Connect(T* object) override {
        m_beforeChangeEvent.Notify();
        m_object = object;
        m_afterChangeEvent.Notify();
    }

    // Null while disconnected.
    T* Get() const { return m_object; }
    IEventProvider& GetBeforeChangeEvent() { return m_beforeChangeEvent; }
    IEventProvider& GetAfterChangeEvent() { return m_afterChangeEvent; }

private:
    T* m_object; // not owned
    CEventProvider m_beforeChangeEvent;
    CEventProvider m_afterChangeEvent;
};

} // namespace Orvik::Core
