// The cross-thread service: runs commands on the invoker's own thread, waiting for them or not.
// Message loops, command batchers and the GUI's invoker windows implement it.
#pragma once

#include "Orvik/Core/Command.h"

namespace Orvik::System {

// With takeOwnership the invoker deletes the command after running it, or when it discards it.
class IThreadInvoker {
public:
    // Returns after the command has run on the invoker's thread.
    virtual bool InvokeSync(Core::ICommand* command, bool takeOwnership) = 0;
    // Returns at once; the command runs later on the invoker's thread.
    virtual bool InvokeAsync(Core::ICommand* command, bool takeOwnership) = 0;
    virtual ~IThreadInvoker() = default;
};

// An invoker that can take back what was posted to it and has not run yet: how an object that
// posts its own member commands without ownership makes sure none of them runs after it is gone.
class IThreadInvokerWithdrawal {
public:
    // Removes every queued posting of the command without running it (postings handed over with
    // ownership are deleted). Safe from inside a command the invoker runs; from another thread it
    // returns once a run of the command under way has ended.
    virtual void WithdrawPending(Core::ICommand* command) = 0;
    virtual ~IThreadInvokerWithdrawal() = default;
};

} // namespace Orvik::System
