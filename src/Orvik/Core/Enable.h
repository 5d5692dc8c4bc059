// The enable state of GUI objects, controls, actions and settings, with an event that fires when it
// changes.
#pragma once

#include "Orvik/Core/EventProvider.h"

namespace Orvik::Core {

class IConstEnable {
public:
    virtual bool IsEnabled() const = 0;
    // Implementations fire it when the state changes.
    virtual IEventProvider& GetEnabledChangedEvent() = 0;
    virtual ~IConstEnable() = default;
};

class IEnable : public virtual IConstEnable {
public:
    virtual void SetEnabled(bool enabled) = 0;
};

// The plain enable state: a flag, enabled unless told otherwise, and its event, which fires only
// when the flag really changes.
class CEnable : public virtual IEnable {
public:
    explicit CEnable(bool enabled = true) : m_enabled(enabled) {}

    bool IsEnabled() const override { return m_enabled; }
    IEventProvider& GetEnabledChangedEvent() override { return m_enabledChangedEvent; }
    void SetEnabled(bool enabled) override {
        if (enabled == m_enabled)
            return;
        m_enabled = enabled;
        m_enabledChangedEvent.Notify();
    }

private:
    bool m_enabled;
    CEventProvider m_enabledChangedEvent;
};

} // namespace Orvik::Core
