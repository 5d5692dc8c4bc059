// The thread-safe event provider.
#include "Orvik/System/MTEventProvider.h"

#include "Orvik/Core/AutoLock.h"

namespace Orvik::System {

using Core::CAutoLock;
using Core::CEventProvider;
using Core::ICommand;

ICommand* CMTEventProvider::AddListener(ICommand& command) {
    CAutoLock lock(&m_lock);
    return AddListener(&command);
}

ICommand* CMTEventProvider::AddListener(ICommand* command) {
    CAutoLock lock(&m_lock);
    ICommand* added = CEventProvider::AddListener(command);
    NoteListeners();
    return added;
}

void CMTEventProvider::RemoveListener(ICommand* command) {
    CAutoLock lock(&m_lock);
    CEventProvider::RemoveListener(command);
    NoteListeners();
}

void CMTEventProvider::ReleaseListener(ICommand*& command, bool deleteIt) {
    CAutoLock lock(&m_lock);
    CEventProvider::ReleaseListener(command, deleteIt);
    NoteListeners();
}

void CMTEventProvider::SetListenedTally(std::atomic<int>* tally) {
    CAutoLock lock(&m_lock);
    const bool listening = m_listening.load(std::memory_order_relaxed);
    // An event with listeners takes its 1 off the old tally here and adds it to the new one below;
    // passing the same tally again leaves it unchanged.
    if (m_listenedTally != nullptr && listening)
        m_listenedTally->fetch_sub(1, std::memory_order_release);
    m_listenedTally = tally;
    if (tally != nullptr && listening)
        tally->fetch_add(1, std::memory_order_release);
}

void CMTEventProvider::NoteListeners() {
    const bool listening = HasListeners();
    // Only a change between none and some goes further: a second listener alters neither flag nor
    // tally, so the tally counts events, not listeners.
    if (listening == m_listening.load(std::memory_order_relaxed))
        return;
    // The flag first: a notifier that finds the tally raised finds the flag set.
    m_listening.store(listening, std::memory_order_release);
    // The first listener adds 1 and losing the last takes 1 off, always after the flag has
    // changed.
    if (m_listenedTally != nullptr)
        m_listenedTally->fetch_add(listening ? 1 : -1, std::memory_order_release);
}

void CMTEventProvider::NotifyListeners() {
    // Notify read the flag without this lock, so listeners may have changed since; the walk uses
    // the list as it stands now.
    CAutoLock lock(&m_lock);
    CEventProvider::Notify();
}

} // namespace Orvik::System
