// The periodic-timer service: runs commands every so many milliseconds on the provider's thread.
// Message loops, timer serializers, threaded timers and the GUI's windows implement it.
#pragma once

#include "Orvik/Core/Command.h"

namespace Orvik::System {

// The provider never owns the commands. What adding a registered command again does is the
// implementation's own (a new period, or a second entry).
class ITimerProvider {
public:
    virtual void AddTimer(int periodMs, Core::ICommand* command) = 0;
    // Stops the command's timer; with deleteIt the command is also deleted and the caller's
    // pointer set to null.
    virtual void RemoveTimer(Core::ICommand*& command, bool deleteIt) = 0;
    virtual ~ITimerProvider() = default;
};

} // namespace Orvik::System
