// The enable state of GUI objects, actions and settings, with an event that fires when it changes.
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

} // namespace Orvik::Core
