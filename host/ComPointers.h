// Reference holders of the host: one reference on a base-class object the host makes itself
// (graph, source, sink), and a COM interface pointer released at the end of its scope.
#pragma once

#include <utility>

namespace SondrelHost {

// Makes the object and holds one non-delegating reference for its own lifetime.
template <class T> class THeldObject {
public:
    template <class... Args> explicit THeldObject(Args&&... args) : m_object(new T(std::forward<Args>(args)...)) {
        m_object->NonDelegatingAddRef();
    }
    ~THeldObject() { m_object->NonDelegatingRelease(); }
    THeldObject(const THeldObject&) = delete;
    THeldObject& operator=(const THeldObject&) = delete;
    T* operator->() const { return m_object; }
    T* Get() const { return m_object; }

private:
    T* m_object;
};

// Receives an interface through Out()/OutVoid() and releases it on destruction.
template <class Interface> class TReleasing {
public:
    TReleasing() = default;
    ~TReleasing() {
        if (m_pointer != nullptr)
            m_pointer->Release();
    }
    TReleasing(const TReleasing&) = delete;
    TReleasing& operator=(const TReleasing&) = delete;
    Interface** Out() { return &m_pointer; }
    void** OutVoid() { return reinterpret_cast<void**>(&m_pointer); }
    Interface* operator->() const { return m_pointer; }
    Interface* Get() const { return m_pointer; }

private:
    Interface* m_pointer = nullptr;
};

} // namespace SondrelHost
