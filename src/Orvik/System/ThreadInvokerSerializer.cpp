// The batching thread invoker.
#include "Orvik/System/ThreadInvokerSerializer.h"

#include "Orvik/Core/AutoLock.h"

#include <utility>

namespace Orvik::System {

using Core::CAutoLock;
using Core::ICommand;
using Core::TOwnership;

CThreadInvokerSerializer::CThreadInvokerSerializer(IThreadInvoker* inner, ITimerProvider* timer)
    : m_timer(timer), m_inner(inner) {}

CThreadInvokerSerializer::~CThreadInvokerSerializer() {
    // The timer is touched only while still registered, so an owner that has called Stop may
    // destroy the timer first. Unregistering comes before discarding, so that no further batch is
    // started.
    if (m_registered.load())
        Stop();
    DiscardPending();
}

void CThreadInvokerSerializer::Start() {
    // Set before the timer is added: the loop in Execute tests it, and a tick that came at once
    // would otherwise run nothing.
    m_registered.store(true);
    m_timer->AddTimer(m_refreshTime, this);
}

void CThreadInvokerSerializer::Stop() {
    // Cleared first, so that a batch under way leaves its loop after the current command instead
    // of emptying the queue.
    m_registered.store(false);
    // RemoveTimer takes a reference to an ICommand pointer, hence the local; false keeps the
    // provider from deleting this object.
    ICommand* self = this;
    m_timer->RemoveTimer(self, false);
}

void CThreadInvokerSerializer::SetRefreshTime(int milliseconds) {
    if (milliseconds == m_refreshTime)
        return;
    m_refreshTime = milliseconds;
    // Removed and added again because providers differ in what a second add does. While
    // unregistered, the new time just waits for the next Start.
    if (m_registered.load()) {
        ICommand* self = this;
        m_timer->RemoveTimer(self, false);
        m_timer->AddTimer(m_refreshTime, this);
    }
}

bool CThreadInvokerSerializer::InvokeAsync(ICommand* command, bool takeOwnership) {
    CAutoLock lock(&m_queueLock);
    m_queue.emplace_back(command, takeOwnership ? TOwnership<ICommand>::kOwned : TOwnership<ICommand>::kNotOwned);
    return true;
}

bool CThreadInvokerSerializer::InvokeSync(ICommand* command, bool takeOwnership) {
    return m_inner->InvokeSync(command, takeOwnership);
}

void CThreadInvokerSerializer::Execute() {
    // Held for the whole batch, so that DiscardPending and WithdrawPending on another thread
    // return only when no command is running.
    CAutoLock batch(&m_batchLock);
    {
        CAutoLock lock(&m_queueLock);
        if (m_queue.empty())
            return;
    }
    // With A and B queued and A posting C, one batch runs A, B, C. Clearing the flag ends it
    // early, and the rest stays queued.
    while (m_registered.load()) {
        TOwnership<ICommand> holder;
        {
            CAutoLock lock(&m_queueLock);
            if (!m_queue.empty()) {
                holder = std::move(m_queue.front());
                m_queue.pop_front();
            }
        }
        if (ICommand* command = holder.GetObject())
            command->Execute();
        holder = TOwnership<ICommand>(); // deletes the command when owned, before the next one runs
        CAutoLock lock(&m_queueLock);
        if (m_queue.empty())
            break;
    }
}

void CThreadInvokerSerializer::DiscardPending() {
    CAutoLock batch(&m_batchLock);
    std::deque<TOwnership<ICommand>> discarded;
    {
        CAutoLock lock(&m_queueLock);
        // Commands posted by the destructors land in the emptied member queue and stay there.
        discarded.swap(m_queue);
    }
    // Deleted outside the queue lock: a command's destructor may still post.
}

void CThreadInvokerSerializer::WithdrawPending(ICommand* command) {
    CAutoLock batch(&m_batchLock); // recursive: a command of the batch under way may withdraw
    std::deque<TOwnership<ICommand>> withdrawn;
    {
        CAutoLock lock(&m_queueLock);
        std::deque<TOwnership<ICommand>> kept;
        // The pointer is only compared, and the order of the others is kept: withdrawing A from A,
        // B, A, C leaves B, C.
        for (TOwnership<ICommand>& entry : m_queue)
            (entry.GetObject() == command ? withdrawn : kept).push_back(std::move(entry));
        m_queue.swap(kept);
    }
    // Deleted outside the queue lock, as DiscardPending's.
}

} // namespace Orvik::System
