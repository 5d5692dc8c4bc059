// One object shared by every holder in the process, created by the first holder that asks for it
// and deleted when the last holder that asked goes away: how the plug-in instances share their
// model thread.
#pragma once

#include "Orvik/Core/AutoLock.h"

#include <new>

namespace Orvik::Core {

// T is the shared object, Lock a default-constructible ILock. The use count and the instance
// pointer are process-wide (one pair per T and Lock) and guarded by one process-wide Lock; each
// holder counts once, from its first GetInstance to its destruction. A holder is used by one
// thread at a time; different holders may be used on different threads at once.
template <class T, class Lock> class TSingletonInstance {
public:
    TSingletonInstance() = default;
    // Releases this holder's use; the last one deletes the instance, under the process-wide lock.
    virtual ~TSingletonInstance() {
        if (!m_acquired)
            return;
        SShared& shared = Shared();
        const CAutoLock lock(&shared.lock);
        if (--shared.useCount == 0) {
            delete shared.instance;
            shared.instance = nullptr;
        }
    }
    TSingletonInstance(const TSingletonInstance&) = delete;
    TSingletonInstance& operator=(const TSingletonInstance&) = delete;

    // The shared instance; the first call of this holder counts it as a user and, when it is the
    // first user of the process, creates the instance.
    T* GetInstance() {
        SShared& shared = Shared();
        const CAutoLock lock(&shared.lock);
        if (!m_acquired) {
            if (shared.useCount++ == 0)
                shared.instance = CreateInstance();
            m_acquired = true;
        }
        return shared.instance;
    }

    // Whether this holder has asked for the instance (and so keeps it alive).
    bool HasAcquired() const { return m_acquired; }

    // The instance while any holder keeps it, else null; never creates one.
    static T* PeekInstance() {
        SShared& shared = Shared();
        const CAutoLock lock(&shared.lock);
        return shared.instance;
    }

protected:
    // Called under the process-wide lock by the first user.
    virtual T* CreateInstance() { return new T(); }

private:
    struct SShared {
        Lock lock;
        T* instance = nullptr;
        int useCount = 0;
    };

    // Built on first use, so that holders in static objects of other files find it ready; never
    // destroyed, so that a holder destroyed at exit still finds it. It lives in static storage, not
    // on the heap: a module that holds it can be unloaded and loaded again without leaving a block
    // behind each time.
    static SShared& Shared() {
        alignas(SShared) static unsigned char storage[sizeof(SShared)];
        static SShared* shared = new (storage) SShared();
        return *shared;
    }

    bool m_acquired = false;
};

} // namespace Orvik::Core
