// Commands that run a member function later on another thread: each execution is posted to a
// thread invoker, and executions still queued when the command goes away run nothing.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/System/CriticalSection.h"
#include "Orvik/System/ThreadInvoker.h"

#include <memory>

namespace Orvik::System {

// The part that does not depend on the target: every Execute posts one delivery, owned by the
// invoker, that runs the inner command on the invoker's thread. A delivery refers to the command
// only through a shared anchor, which the destructor cuts: a delivery that runs after that (the
// invoker may outlive the command, and a window's invoker runs whatever is queued while its window
// lives) finds nothing and does nothing. The destructor waits for a delivery that runs on another
// thread at that moment, so it must not be called while holding something that delivery waits for;
// on the invoker's own thread (from inside the run) it returns at once.
class CAsyncCommand : public virtual Core::ICommand {
public:
    // Neither is owned; the inner command is not run here, only referred to by the deliveries.
    CAsyncCommand(IThreadInvoker* invoker, Core::ICommand* inner);
    ~CAsyncCommand() override;
    CAsyncCommand(const CAsyncCommand&) = delete;
    CAsyncCommand& operator=(const CAsyncCommand&) = delete;

    // Returns at once; two executions before the invoker runs queue two deliveries. An invoker
    // that cannot take the delivery (its window gone) deletes it unrun.
    void Execute() override;
    IThreadInvoker* GetInvoker() const { return m_invoker; }

protected:
    // Cuts the anchor: no delivery runs the inner command from now on. Derived classes that hold
    // the inner command call it before that command is destroyed.
    void Cancel();

private:
    class CDelivery;
    struct SAnchor {
        CCriticalSection lock; // held while a delivery runs the command, and while cutting
        Core::ICommand* command;
    };

    IThreadInvoker* m_invoker;
    std::shared_ptr<SAnchor> m_anchor;
};

// The command an asynchronous command runs, in a base made before CAsyncCommand is: CAsyncCommand
// keeps it as an ICommand*, and a command not yet made cannot be converted to that virtual base.
template <class Target> class TAsyncCommandBinding {
protected:
    TAsyncCommandBinding(Target* object, typename Core::TCommand<Target>::Method method) : m_command(object, method) {}

    Core::TCommand<Target> m_command;
};

// Runs (target->*method)() on the invoker's thread for each execution.
template <class Target> class TAsyncCommand : private TAsyncCommandBinding<Target>, public CAsyncCommand {
public:
    using Method = typename Core::TCommand<Target>::Method;

    TAsyncCommand(IThreadInvoker* invoker, Target* object, Method method)
        : TAsyncCommandBinding<Target>(object, method), CAsyncCommand(invoker, &this->m_command) {}
    // Queued deliveries are cancelled before the bound command goes.
    ~TAsyncCommand() override { Cancel(); }
};

} // namespace Orvik::System
