// The posted deliveries of the asynchronous commands and their cancellation.
#include "Orvik/System/AsyncCommand.h"

#include "Orvik/Core/AutoLock.h"

#include <utility>

namespace Orvik::System {

using Core::CAutoLock;
using Core::ICommand;

// One queued execution. It holds the anchor, never the command object itself, so it may outlive
// the command and still be run or deleted safely by the invoker.
class CAsyncCommand::CDelivery : public virtual ICommand {
public:
    explicit CDelivery(std::shared_ptr<SAnchor> anchor) : m_anchor(std::move(anchor)) {}

    void Execute() override {
        CAutoLock lock(&m_anchor->lock);
        // The command may destroy its own asynchronous command; the anchor stays alive here.
        if (m_anchor->command != nullptr)
            m_anchor->command->Execute();
    }

private:
    std::shared_ptr<SAnchor> m_anchor;
};

CAsyncCommand::CAsyncCommand(IThreadInvoker* invoker, ICommand* inner)
    : m_invoker(invoker), m_anchor(std::make_shared<SAnchor>()) {
    m_anchor->command = inner;
}

CAsyncCommand::~CAsyncCommand() { Cancel(); }

void CAsyncCommand::Cancel() {
    // Tried first: only a delivery under way on another thread makes this wait. Cancels come
    // mostly on the invoker's own thread, often inside its owner's lock, which a delivery's
    // command may take in turn; a try adds no lock order, a wait does.
    if (m_anchor->lock.TryLock()) {
        m_anchor->command = nullptr;
        m_anchor->lock.Unlock();
        return;
    }
    CAutoLock lock(&m_anchor->lock);
    m_anchor->command = nullptr;
}

void CAsyncCommand::Execute() {
    if (m_invoker != nullptr)
        m_invoker->InvokeAsync(new CDelivery(m_anchor), true);
}

} // namespace Orvik::System
