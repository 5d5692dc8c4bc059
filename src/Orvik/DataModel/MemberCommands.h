// A member function of an object made a command and registered in one step, as a timer's tick or
// as an event's listener. The command is the caller's: it removes and deletes it when done.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/System/TimerProvider.h"

namespace Orvik::DataModel {

template <class Target>
Core::ICommand* AddMemberTimer(System::ITimerProvider& timers, int periodMs, Target* object,
                               typename Core::TCommand<Target>::Method method) {
    Core::ICommand* command = new Core::TCommand<Target>(object, method);
    timers.AddTimer(periodMs, command);
    return command;
}

template <class Target>
Core::ICommand* AddMemberListener(Core::IEventProvider& event, Target* object,
                                  typename Core::TCommand<Target>::Method method) {
    Core::ICommand* command = new Core::TCommand<Target>(object, method);
    event.AddListener(command);
    return command;
}

} // namespace Orvik::DataModel
