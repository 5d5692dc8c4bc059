// The framework's threads over the platform's thread objects.
#include "Orvik/System/Thread.h"

namespace Orvik::System {

CThread::CThread(ThreadFunction function, void* userData) : m_function(function), m_userData(userData) {}

// Closing a handle does not end the thread behind it. Before the first Start the handle is null,
// and CloseHandle then merely fails.
CThread::~CThread() { CloseHandle(m_thread); }

HANDLE CThread::Start() {
    CloseHandle(m_thread);
    DWORD threadId = 0;
    m_thread = CreateThread(nullptr, 0, &CThread::ThreadMain, this, 0, &threadId);
    // A failed creation stores 0, which is no thread's id, so IsCurrentThread answers false on
    // every thread.
    m_threadId.store(m_thread != nullptr ? threadId : 0);
    return m_thread;
}

bool CThread::Terminate() { return TerminateThread(m_thread, 0) != FALSE; }

// -1 becomes 0xFFFFFFFF in the cast, which is INFINITE; 0 only polls.
DWORD CThread::Wait(int milliseconds) { return WaitForSingleObject(m_thread, static_cast<DWORD>(milliseconds)); }

DWORD CThread::GetThreadId() { return m_threadId.load(); }

bool CThread::IsCurrentThread() {
    // Read once, so that both tests see the same value even if Start stores a new one in between.
    DWORD threadId = m_threadId.load();
    return threadId != 0 && threadId == ::GetCurrentThreadId();
}

DWORD CThread::ThreadMain(LPVOID parameter) {
    auto* thread = static_cast<CThread*>(parameter);
    if (thread == nullptr || thread->m_function == nullptr)
        return 0;
    thread->m_threadId.store(::GetCurrentThreadId());
    return thread->m_function(thread->m_userData) ? 1 : 0;
}

// The base only stores this pointer; RunCommand reads the command after Start, when construction
// is complete.
CCommandThread::CCommandThread(Core::ICommand* command)
    : CThread(&CCommandThread::RunCommand, this), m_command(command, Core::TOwnership<Core::ICommand>::kOwned) {}

bool CCommandThread::RunCommand(void* userData) {
    Core::ICommand* command = static_cast<CCommandThread*>(userData)->m_command.GetObject();
    if (command != nullptr)
        command->Execute();
    return false;
}

DWORD GetCurrentThreadId() { return ::GetCurrentThreadId(); }

bool IsSameThread(DWORD id1, DWORD id2) { return id1 == id2; }

void WaitForThread(DWORD threadId) {
    // Waiting needs no more than the SYNCHRONIZE right. The open handle also keeps the id from
    // being reused during the wait.
    HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, threadId);
    if (thread == nullptr)
        return;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

} // namespace Orvik::System
