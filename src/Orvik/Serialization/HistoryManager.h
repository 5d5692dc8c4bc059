// The undo history: successive states of one serializable target, kept as incremental snapshots
// each compared with the one before, so consecutive states share every value that did not
// change; the target can be moved back and forth between them.
#pragma once

#include "Orvik/Core/EventProvider.h"
#include "Orvik/Serialization/IncrementalMemDataObject.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>

namespace Orvik::Serialization {

class IHistoryManager {
public:
    virtual bool CanRedo() const = 0;
    virtual bool CanUndo() const = 0;
    virtual void Redo() = 0;
    virtual void Undo() = 0;
    // Records the target's present state as a new step after the current one, dropping the redo
    // branch; a state equal to the current one adds nothing.
    virtual void StoreState() = 0;
    // Rewrites the current state from the target without adding a step.
    virtual void UpdateState() = 0;
    virtual void ClearHistory() = 0;
    // Notified when CanRedo changes.
    virtual Core::IEventProvider& GetCanRedoChangedEvent() = 0;
    // Notified when CanUndo changes.
    virtual Core::IEventProvider& GetCanUndoChangedEvent() = 0;
    virtual ~IHistoryManager() = default;
};

// The history over a target it does not own; without a target the state operations do nothing.
// The target's Serialize and DeSerialize results are not reported.
//
// Threads. The editor calls it on its window's thread (undo steps of gestures, undo and redo, the
// state rewritten when it opens) while the filter stores its own steps (a host state loaded, a
// preset chosen) on the host's threads, whose Serialize of the target waits for the window's thread
// to write the editor's part. One operation runs at a time. The operations of IHistoryManager never
// wait for another thread's: one that finds another under way is declined. A declined step or
// rewrite is not lost: WaitAndStoreState, the only operation that can hold the history while the
// window's thread works, stores (or rewrites) once more before it lets go, so the window's change
// becomes a step of its own; a declined undo, redo or clear does nothing. CanUndo and CanRedo answer
// what the last operation left, also while another runs. WaitAndStoreState waits for the one under
// way: for callers that the window's thread never waits for.

class CIncrementalHistoryManager : public virtual IHistoryManager {
public:
    // No limit.
    static constexpr int kUnlimited = -1;

    explicit CIncrementalHistoryManager(ISerializable* target, int maxStates = kUnlimited);
    // Clears the history, notifying as ClearHistory does.
    ~CIncrementalHistoryManager() override;
    CIncrementalHistoryManager(const CIncrementalHistoryManager&) = delete;
    CIncrementalHistoryManager& operator=(const CIncrementalHistoryManager&) = delete;

    // There is a current state and it is not the oldest.
    bool CanUndo() const override;
    // There is a state after the current one.
    bool CanRedo() const override;
    void Redo() override;
    void Undo() override;
    void StoreState() override;
    // With an empty history, StoreState.
    void UpdateState() override;
    void ClearHistory() override;
    // StoreState after the operation under way on another thread, if any.
    void WaitAndStoreState();
    Core::IEventProvider& GetCanRedoChangedEvent() override { return m_canRedoChanged; }
    Core::IEventProvider& GetCanUndoChangedEvent() override { return m_canUndoChanged; }

    // The most states kept (kUnlimited for no limit); each new step beyond it drops the oldest
    // states. A limit of 0 keeps none.
    void SetMaxStates(int maxStates) { m_maxStates = maxStates; }
    int GetMaxStates() const { return m_maxStates; }
    // Not guarded: for the thread that runs the operations, and for tests.
    int GetStatesCount() const { return m_count; }
    // The snapshot of the state the target is in, or null with an empty history. Not guarded, as
    // GetStatesCount.
    const CIncrementalMemDataObject* GetCurrentState() const {
        return m_current != m_states.end() ? m_current->get() : nullptr;
    }

private:
    using CStates = std::list<std::unique_ptr<CIncrementalMemDataObject>>;

    // What CanUndo and CanRedo answer, read with the history taken.
    bool HasUndo() const;
    bool HasRedo() const;
    // Makes CanUndo and CanRedo answer what the history now holds.
    void PublishAbilities();
    // The operations, run with the history taken.
    void Store();
    void Update();
    void Clear();
    // Moves `current` one state by `step` (-1 or +1) and loads that state into the target.
    void MoveAndLoad(int step);
    // Drops the oldest states while there are more than the limit.
    void DropStatesBeyondLimit();

    CStates m_states; // oldest first
    CStates::iterator m_current;
    ISerializable* m_target;
    Core::CEventProvider m_canUndoChanged;
    Core::CEventProvider m_canRedoChanged;
    int m_count = 0;
    int m_maxStates;
    // Held by the operation under way; the same thread may enter again (a target's events).
    std::recursive_mutex m_mutex;
    // A step or a rewrite declined while another thread held the history, for that thread to make.
    std::atomic<bool> m_declinedStore{false};
    std::atomic<bool> m_declinedUpdate{false};
    std::atomic<bool> m_canUndo{false};
    std::atomic<bool> m_canRedo{false};
};

} // namespace Orvik::Serialization
