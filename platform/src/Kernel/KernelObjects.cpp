// The handle table of the stand-in's kernel objects, with the calls that work on any handle.
#include "KernelObjects.h"

#include <cstdint>
#include <unordered_map>
#include <utility>

namespace Platform::Internal {

DWORD CKernelObject::Wait(DWORD) { return WAIT_FAILED; }

namespace {

class CHandleTable {
public:
    HANDLE Add(std::shared_ptr<CKernelObject> object) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Multiples of 4, as the platform's own handles are, starting above 0 so no handle is null.
        m_lastValue += 4;
        m_objects.emplace(m_lastValue, std::move(object));
        return reinterpret_cast<HANDLE>(m_lastValue);
    }

    std::uintptr_t Reserve() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastValue += 4;
        return m_lastValue;
    }

    std::shared_ptr<CKernelObject> Find(HANDLE handle) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
        return found == m_objects.end() ? nullptr : found->second;
    }

    // The object is released after the table's lock: its destructor may need the table again.
    std::shared_ptr<CKernelObject> Remove(HANDLE handle) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
        if (found == m_objects.end())
            return nullptr;
        std::shared_ptr<CKernelObject> object = std::move(found->second);
        m_objects.erase(found);
        return object;
    }

private:
    std::mutex m_mutex;
    std::uintptr_t m_lastValue = 0;
    std::unordered_map<std::uintptr_t, std::shared_ptr<CKernelObject>> m_objects;
};

// Never destroyed: threads may still close or wait on handles while the process exits.
CHandleTable& Handles() {
    static CHandleTable* table = new CHandleTable;
    return *table;
}

} // namespace

HANDLE OpenHandle(std::shared_ptr<CKernelObject> object) {
    return object == nullptr ? nullptr : Handles().Add(std::move(object));
}

std::uintptr_t ReserveHandleValue() { return Handles().Reserve(); }

std::shared_ptr<CKernelObject> FindObject(HANDLE handle) { return Handles().Find(handle); }

} // namespace Platform::Internal

BOOL CloseHandle(HANDLE object) { return Platform::Internal::Handles().Remove(object) != nullptr ? TRUE : FALSE; }

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    // The wait holds its own reference, so closing the handle meanwhile cannot free the object.
    std::shared_ptr<Platform::Internal::CKernelObject> target = Platform::Internal::FindObject(object);
    return target == nullptr ? WAIT_FAILED : target->Wait(milliseconds);
}
