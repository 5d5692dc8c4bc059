// The undo history over incremental snapshots.
#include "Orvik/Serialization/HistoryManager.h"

#include <iterator>

namespace Orvik::Serialization {

// m_current equal to end() means that there is no current state. Its initialiser uses m_states, so
// m_states has to be declared before it in the class.
CIncrementalHistoryManager::CIncrementalHistoryManager(ISerializable* target, int maxStates)
    : m_current(m_states.end()), m_target(target), m_maxStates(maxStates) {}

CIncrementalHistoryManager::~CIncrementalHistoryManager() {
    // Unlike ClearHistory, destruction waits for a store running on another thread.
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Clear();
}

// Answers from an atomic flag without taking m_mutex, so a caller is not held up while another
// thread is storing.
bool CIncrementalHistoryManager::CanUndo() const { return m_canUndo.load(); }

bool CIncrementalHistoryManager::CanRedo() const { return m_canRedo.load(); }

// With states A, B, C and the current one at B, both undo and redo are possible; at A only redo
// is. The caller holds m_mutex.
bool CIncrementalHistoryManager::HasUndo() const {
    return m_current != m_states.end() && m_current != m_states.begin();
}

bool CIncrementalHistoryManager::HasRedo() const {
    return m_current != m_states.end() && std::next(m_current) != m_states.end();
}

// Runs after the position or list has changed and before the notifications, so a listener that
// asks CanUndo or CanRedo gets the new answer.
void CIncrementalHistoryManager::PublishAbilities() {
    m_canUndo.store(HasUndo());
    m_canRedo.store(HasRedo());
}

void CIncrementalHistoryManager::StoreState() {
    // The call does not wait when another thread holds the mutex; it leaves a flag that
    // WaitAndStoreState picks up. The mutex is recursive, so a nested call on the holding thread
    // gets through.
    const std::unique_lock<std::recursive_mutex> lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        m_declinedStore.store(true);
        return;
    }
    Store();
}

void CIncrementalHistoryManager::WaitAndStoreState() {
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Store();
    // What the window's thread was refused meanwhile; its thread is free now, so the target's
    // Serialize can have its part written again.
    for (;;) {
        // exchange clears the flag before the work starts, so a refusal during Store raises it
        // again and causes another pass. Several refusals merge into one store, and a refused
        // update runs after it, on the state then current.
        if (m_declinedStore.exchange(false))
            Store();
        else if (m_declinedUpdate.exchange(false))
            Update();
        else
            break;
    }
}

void CIncrementalHistoryManager::Store() {
    if (m_target == nullptr)
        return;
    const bool couldRedo = HasRedo();
    const bool couldUndo = HasUndo();

    // The base is the current state, not the newest, so after an undo the new snapshot is compared
    // with what the target was last loaded from.
    const CIncrementalMemDataObject* base = m_current != m_states.end() ? m_current->get() : nullptr;
    auto snapshot = std::make_unique<CIncrementalMemDataObject>(base);
    m_target->Serialize(*snapshot);
    // Leaving here keeps the redo states, because nothing has been erased yet.
    if (snapshot->IsUnchanged())
        return;

    if (m_current != m_states.end()) {
        const auto redoBranch = std::next(m_current);
        // Counted before the erase, which invalidates redoBranch. With A, B, C, D and the current
        // state at B, the count goes from 4 to 2, and the new state E then makes A, B, E.
        m_count -= static_cast<int>(std::distance(redoBranch, m_states.end()));
        m_states.erase(redoBranch, m_states.end());
    }
    m_current = m_states.insert(m_states.end(), std::move(snapshot));
    ++m_count;
    DropStatesBeyondLimit();
    PublishAbilities();

    // HasUndo is asked again because the limit may have dropped the older state: with a limit of
    // 1, storing B after A leaves B alone and no undo to announce.
    if (!couldUndo && HasUndo())
        m_canUndoChanged.Notify();
    if (couldRedo)
        m_canRedoChanged.Notify();
}

void CIncrementalHistoryManager::DropStatesBeyondLimit() {
    if (m_maxStates == kUnlimited)
        return;
    // One oldest state per store: a limit lowered below the count takes effect gradually.
    if (m_count <= m_maxStates || m_states.empty())
        return;
    // Decided before pop_front, which would leave m_current pointing at a destroyed state.
    const bool droppedCurrent = m_current == m_states.begin();
    m_states.pop_front();
    --m_count;
    // The new oldest state's base is gone; its shared values live on through their records.
    if (!m_states.empty())
        m_states.front()->DetachBase();
    // If the state just stored was the sole one, begin() equals end() here, which again means no
    // current state.
    if (droppedCurrent)
        m_current = m_states.begin();
}

// The caller holds the mutex and has checked the target and the step. The position moves before
// the load, so code called from DeSerialize already finds the new one.
void CIncrementalHistoryManager::MoveAndLoad(int step) {
    std::advance(m_current, step);
    PublishAbilities();
    m_target->DeSerialize(**m_current);
}

void CIncrementalHistoryManager::Undo() {
    const std::unique_lock<std::recursive_mutex> lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock() || m_target == nullptr || !HasUndo())
        return;
    const bool couldRedo = HasRedo();
    MoveAndLoad(-1);
    // Listeners hear only of a change in ability. With A, B, C, undoing from C to B announces
    // redo; undoing from B to A announces that undo has ended.
    if (!HasUndo())
        m_canUndoChanged.Notify();
    if (!couldRedo)
        m_canRedoChanged.Notify();
}

void CIncrementalHistoryManager::Redo() {
    const std::unique_lock<std::recursive_mutex> lock(m_mutex, std::try_to_lock);
    // A refused redo, like a refused undo, is dropped without a flag, so it is not made up later.
    if (!lock.owns_lock() || m_target == nullptr || !HasRedo())
        return;
    const bool couldUndo = HasUndo();
    MoveAndLoad(+1);
    if (!HasRedo())
        m_canRedoChanged.Notify();
    if (!couldUndo)
        m_canUndoChanged.Notify();
}

void CIncrementalHistoryManager::UpdateState() {
    const std::unique_lock<std::recursive_mutex> lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        m_declinedUpdate.store(true);
        return;
    }
    Update();
}

void CIncrementalHistoryManager::Update() {
    if (m_target == nullptr)
        return;
    // With no current state there is nothing to rewrite, so the update becomes a first store.
    if (m_current == m_states.end()) {
        Store();
        return;
    }
    // The snapshot keeps its base, so its unchanged values are shared again.
    CIncrementalMemDataObject& snapshot = **m_current;
    // The current snapshot is refilled in place. Position, count and redo states stay as they are,
    // so there is no ability to publish or announce.
    snapshot.RemoveAllValues();
    snapshot.ResetUnchanged();
    m_target->Serialize(snapshot);
}

void CIncrementalHistoryManager::ClearHistory() {
    const std::unique_lock<std::recursive_mutex> lock(m_mutex, std::try_to_lock);
    if (lock.owns_lock())
        Clear();
}

void CIncrementalHistoryManager::Clear() {
    // Read before the list is emptied; afterwards neither ability is left, so the old values alone
    // decide who is notified.
    const bool couldRedo = HasRedo();
    const bool couldUndo = HasUndo();
    // Newest first, so no snapshot outlives its base even for a moment.
    while (!m_states.empty())
        m_states.pop_back();
    m_count = 0;
    // The state m_current pointed to has been destroyed, so it is reset before PublishAbilities
    // compares it.
    m_current = m_states.end();
    PublishAbilities();
    if (couldRedo)
        m_canRedoChanged.Notify();
    if (couldUndo)
        m_canUndoChanged.Notify();
}

} // namespace Orvik::Serialization
