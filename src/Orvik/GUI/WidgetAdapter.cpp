// The adapter of foreign windows, WidgetFromHandle and the registry of live adapters.
#include "Orvik/GUI/WidgetAdapter.h"

#include "Orvik/Core/AutoLock.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/System/CriticalSection.h"

#include <list>

namespace Orvik::GUI {

namespace {

class CAdapterRegistry {
public:
    // At unload every foreign window gets its own procedure back before the module's code goes.
    ~CAdapterRegistry() { DeleteAll(); }

    void Add(IObjectAdapter* adapter) {
        Core::CAutoLock lock(&m_lock);
        m_adapters.push_back(adapter);
    }
    void Remove(IObjectAdapter* adapter) {
        Core::CAutoLock lock(&m_lock);
        m_adapters.remove(adapter);
    }
    void DeleteAll() {
        std::list<IObjectAdapter*> adapters;
        {
            Core::CAutoLock lock(&m_lock);
            adapters.swap(m_adapters);
        }
        for (IObjectAdapter* adapter : adapters) {
            adapter->DetachAdapter();
            delete adapter;
        }
    }

private:
    System::CCriticalSection m_lock;
    std::list<IObjectAdapter*> m_adapters; // under m_lock
};

CAdapterRegistry g_adapterRegistry;

} // namespace

IWidget* WidgetFromHandle(HWND window) {
    if (window == nullptr || !IsWindow(window))
        return nullptr;
    if (IWidget* widget = FindWidget(window))
        return widget;
    return new CWidgetAdapter(window);
}

CWidgetAdapter::CWidgetAdapter(HWND window) : m_ownInvoker(std::make_unique<CWin32ThreadInvoker>(window)) {
    Attach(window);
    AddAdapter(this);
}

CWidgetAdapter::~CWidgetAdapter() {
    if (m_window != nullptr) {
        m_ownInvoker.reset();
        RemoveAdapter(this);
    }
}

void CWidgetAdapter::ProcessNativeEvent(INativeEvent& event) {
    ++m_depth;
    CWidgetBase::ProcessNativeEvent(event);
    if (event.GetMessage() == WM_NCDESTROY)
        m_destroyed = true;
    --m_depth;
    if (m_destroyed && m_depth == 0) {
        RemoveAdapter(this);
        delete this;
    }
}

void CWidgetAdapter::DetachAdapter() {
    Detach();
    // Destroys the hidden window and drops the pending commands; what is invoked later answers false.
    m_ownInvoker = std::make_unique<CWin32ThreadInvoker>(nullptr);
}

void AddAdapter(IObjectAdapter* adapter) { g_adapterRegistry.Add(adapter); }

void RemoveAdapter(IObjectAdapter* adapter) { g_adapterRegistry.Remove(adapter); }

void DeleteAllAdapters() { g_adapterRegistry.DeleteAll(); }

} // namespace Orvik::GUI
