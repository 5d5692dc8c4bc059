// Events and threads of the stand-in: kernel objects over a mutex and a condition variable, and
// POSIX threads that are joined once, by whoever first sees them end.
#include "KernelObjects.h"

#include <pthread.h>

#include <atomic>
#include <unordered_map>
#include <utility>

using Platform::Internal::CKernelObject;
using Platform::Internal::FindObjectOf;
using Platform::Internal::OpenHandle;

namespace {

class CEventObject : public CKernelObject {
public:
    CEventObject(bool manualReset, bool signalled) : m_manualReset(manualReset), m_signalled(signalled) {}

    void Set() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_signalled = true;
        }
        // An auto-reset event releases one waiter; the first to wake consumes the signal and the
        // others wait on, so waking them all would only cost time.
        if (m_manualReset)
            m_changed.notify_all();
        else
            m_changed.notify_one();
    }

    void Reset() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signalled = false;
    }

    DWORD Wait(DWORD milliseconds) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!Platform::Internal::WaitFor(lock, m_changed, milliseconds, [this] { return m_signalled; }))
            return WAIT_TIMEOUT;
        if (!m_manualReset)
            m_signalled = false;
        return WAIT_OBJECT_0;
    }

private:
    const bool m_manualReset;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_signalled;
};

// Ids come from one counter shared by created threads and threads that ask for their id first,
// so an id is never 0 and never given twice.
std::atomic<DWORD> g_lastThreadId{0};
thread_local DWORD t_currentThreadId = 0;

DWORD NewThreadId() {
    DWORD id = ++g_lastThreadId;
    while (id == 0) // after 2^32 ids
        id = ++g_lastThreadId;
    return id;
}

class CThreadObject;

// Created threads by id, for OpenThread. Entries are weak: the table keeps no thread object alive.
class CThreadTable {
public:
    void Add(DWORD id, const std::shared_ptr<CThreadObject>& thread) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_threads[id] = thread;
    }
    void Remove(DWORD id) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_threads.erase(id);
    }
    std::shared_ptr<CThreadObject> Find(DWORD id) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_threads.find(id);
        return found == m_threads.end() ? nullptr : found->second.lock();
    }

private:
    std::mutex m_mutex;
    std::unordered_map<DWORD, std::weak_ptr<CThreadObject>> m_threads;
};

// Never destroyed: threads may end while the process exits.
CThreadTable& Threads() {
    static CThreadTable* table = new CThreadTable;
    return *table;
}

class CThreadObject : public CKernelObject {
public:
    CThreadObject(DWORD id, LPTHREAD_START_ROUTINE startAddress, LPVOID parameter)
        : m_id(id), m_startAddress(startAddress), m_parameter(parameter) {}

    // The last reference goes either from the thread itself (nobody waited for it: it detaches)
    // or from another thread after the thread function returned (it joins, which is quick).
    ~CThreadObject() override {
        Threads().Remove(m_id);
        if (m_started && !m_joined) {
            if (pthread_equal(pthread_self(), m_thread))
                pthread_detach(m_thread);
            else
                pthread_join(m_thread, nullptr);
        }
    }

    // Starts the thread, which holds a reference of its own until it ends.
    bool Start(const std::shared_ptr<CThreadObject>& self) {
        auto* reference = new std::shared_ptr<CThreadObject>(self);
        if (pthread_create(&m_thread, nullptr, &CThreadObject::Main, reference) != 0) {
            delete reference;
            return false;
        }
        m_started = true;
        return true;
    }

    DWORD Wait(DWORD milliseconds) override {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!Platform::Internal::WaitFor(lock, m_ended, milliseconds, [this] { return m_finished; }))
                return WAIT_TIMEOUT;
        }
        // The thread function has returned; the first waiter also waits for the thread's last
        // instructions, so that the thread is gone once any wait has returned.
        std::call_once(m_joinOnce, [this] {
            pthread_join(m_thread, nullptr);
            m_joined = true;
        });
        return WAIT_OBJECT_0;
    }

    DWORD GetExitCode() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_exitCode;
    }

private:
    static void* Main(void* argument) {
        std::shared_ptr<CThreadObject> self = std::move(*static_cast<std::shared_ptr<CThreadObject>*>(argument));
        delete static_cast<std::shared_ptr<CThreadObject>*>(argument);
        t_currentThreadId = self->m_id;
        // A routine that throws ends its thread with a failure code instead of ending the process.
        const DWORD exitCode = CallAtBoundary<DWORD>([&] { return self->m_startAddress(self->m_parameter); },
                                                     static_cast<DWORD>(E_OUTOFMEMORY), static_cast<DWORD>(E_FAIL));
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_exitCode = exitCode;
            self->m_finished = true;
        }
        self->m_ended.notify_all();
        return nullptr;
    }

    const DWORD m_id;
    const LPTHREAD_START_ROUTINE m_startAddress;
    const LPVOID m_parameter;
    pthread_t m_thread{};
    bool m_started = false; // set before any other thread can reach the object
    std::once_flag m_joinOnce;
    bool m_joined = false; // read only by the destructor, after every other reference went
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_finished = false;
    DWORD m_exitCode = STILL_ACTIVE;
};

} // namespace

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
    if (name != nullptr)
        return nullptr;
    return OpenHandle(std::make_shared<CEventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) {
    std::shared_ptr<CEventObject> target = FindObjectOf<CEventObject>(event);
    if (target == nullptr)
        return FALSE;
    target->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    std::shared_ptr<CEventObject> target = FindObjectOf<CEventObject>(event);
    if (target == nullptr)
        return FALSE;
    target->Reset();
    return TRUE;
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE startAddress, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId) {
    if (startAddress == nullptr || creationFlags != 0)
        return nullptr;
    DWORD id = NewThreadId();
    auto thread = std::make_shared<CThreadObject>(id, startAddress, parameter);
    if (threadId != nullptr)
        *threadId = id;
    if (!thread->Start(thread))
        return nullptr;
    // Only a started thread can be opened: its POSIX handle, which waits join, is set by then.
    Threads().Add(id, thread);
    return OpenHandle(thread);
}

HANDLE OpenThread(DWORD, BOOL, DWORD threadId) { return OpenHandle(Threads().Find(threadId)); }

BOOL TerminateThread(HANDLE, DWORD) { return FALSE; }

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    std::shared_ptr<CThreadObject> target = FindObjectOf<CThreadObject>(thread);
    if (target == nullptr || exitCode == nullptr)
        return FALSE;
    *exitCode = target->GetExitCode();
    return TRUE;
}

DWORD GetCurrentThreadId() {
    if (t_currentThreadId == 0)
        t_currentThreadId = NewThreadId();
    return t_currentThreadId;
}
