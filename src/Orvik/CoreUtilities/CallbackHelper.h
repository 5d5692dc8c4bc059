// Keeps one listener subscribed to one event for exactly as long as the helper lives, so that a
// subscription can be handed to an owner (the skin model) that deletes it with everything else.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"

namespace Orvik::CoreUtilities {

// Neither the event nor the listener is owned: both must outlive the helper. A null event or
// listener makes a helper that subscribes nothing.
class CCallbackHelper {
public:
    CCallbackHelper(Core::IEventProvider* event, Core::ICommand* listener);
    // Unsubscribes the listener; deletes neither it nor the event.
    virtual ~CCallbackHelper();
    CCallbackHelper(const CCallbackHelper&) = delete;
    CCallbackHelper& operator=(const CCallbackHelper&) = delete;

private:
    Core::IEventProvider* m_event; // not owned
    Core::ICommand* m_listener;    // not owned
};

} // namespace Orvik::CoreUtilities
