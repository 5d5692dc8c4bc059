// The synchronised timer and its per-command adapters.
#include "Orvik/System/TimerWithThreadSynchronization.h"

#include "Orvik/Core/AutoLock.h"

#include <utility>

namespace Orvik::System {

using Core::CAutoLock;
using Core::ICommand;

// One delivery on the target's queue. It holds the anchor, never the timer, so a delivery that
// outlives the timer finds the owner gone instead of touching freed memory.
class CTimerWithThreadSynchronization::CPostedTick : public virtual ICommand {
public:
    CPostedTick(std::shared_ptr<SAnchor> anchor, ICommand* command) : m_anchor(std::move(anchor)), m_command(command) {}

    void Execute() override {
        CAutoLock lock(&m_anchor->lock);
        if (m_anchor->owner != nullptr)
            m_anchor->owner->OnTargetThreadTick(m_command);
    }

private:
    std::shared_ptr<SAnchor> m_anchor;
    ICommand* m_command;
};

CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::CThreadSyncCommandAdapter(
    ICommand* command, CTimerWithThreadSynchronization* owner)
    : m_command(command), m_owner(owner) {}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::Execute() {
    {
        CAutoLock lock(&m_lock);
        if (!m_ready && m_skipped < kMaxSkippedTicks) {
            ++m_skipped;
            return;
        }
        m_ready = false;
    }
    m_skipped = 0;
    m_owner->PostTick(m_command);
}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::SetReady() {
    CAutoLock lock(&m_lock);
    m_ready = true;
}

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider* source, IThreadInvoker* target)
    : m_source(source), m_target(target), m_anchor(std::make_shared<SAnchor>()) {
    m_anchor->owner = this;
}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization() {
    std::unordered_map<ICommand*, CThreadSyncCommandAdapter*> adapters;
    {
        CAutoLock lock(&m_anchor->lock);
        m_anchor->owner = nullptr;
        adapters.swap(m_adapters);
    }
    for (auto& [command, adapter] : adapters) {
        ICommand* registered = adapter;
        m_source->RemoveTimer(registered, true);
    }
}

void CTimerWithThreadSynchronization::AddTimer(int periodMs, ICommand* command) {
    if (command == nullptr)
        return;
    CAutoLock lock(&m_anchor->lock);
    CThreadSyncCommandAdapter*& adapter = m_adapters[command];
    if (adapter == nullptr)
        adapter = new CThreadSyncCommandAdapter(command, this);
    m_source->AddTimer(periodMs, adapter);
}

void CTimerWithThreadSynchronization::RemoveTimer(ICommand*& command, bool deleteIt) {
    ICommand* adapter = nullptr;
    {
        CAutoLock lock(&m_anchor->lock);
        auto found = m_adapters.find(command);
        if (found != m_adapters.end()) {
            adapter = found->second;
            m_adapters.erase(found);
        }
    }
    // Outside the lock: the source waits for a tick of the adapter in progress, and that tick may
    // be posting a delivery.
    if (adapter != nullptr)
        m_source->RemoveTimer(adapter, true);
    if (deleteIt && command != nullptr) {
        delete command;
        command = nullptr;
    }
}

void CTimerWithThreadSynchronization::OnTargetThreadTick(ICommand* command) {
    // A reference of its own keeps the lock alive when the command destroys this timer.
    std::shared_ptr<SAnchor> anchor = m_anchor;
    CAutoLock lock(&anchor->lock);
    auto found = m_adapters.find(command);
    if (found == m_adapters.end())
        return;
    found->second->SetReady();
    // Nothing of this timer is touched after the command: it may remove its timer or destroy
    // the whole synchronised timer.
    command->Execute();
}

void CTimerWithThreadSynchronization::PostTick(ICommand* command) {
    m_target->InvokeAsync(new CPostedTick(m_anchor, command), true);
}

} // namespace Orvik::System
