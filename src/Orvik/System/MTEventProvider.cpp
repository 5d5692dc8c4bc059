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

void CMTEventProvider::NotifyListeners() {
    CAutoLock lock(&m_lock);
    CEventProvider::Notify();
}

} // namespace Orvik::System
