// Any window as a widget: the adapter that wraps a window no framework widget owns (a host's window,
// a toolkit window, a window a control made for itself), WidgetFromHandle, the one way the toolkit
// turns a window handle into a widget, and the registry of live adapters that gives every foreign
// window its own procedure back when the module is unloaded.
#pragma once

#include "Orvik/GUI/WidgetBase.h"
#include "Orvik/GUI/WindowThreadInvoker.h"

#include <memory>

namespace Orvik::GUI {

// Null for a null or dead handle; the framework widget of the window; else the window's adapter,
// made on the first call and found again on every later one. Callers never delete the result.
IWidget* WidgetFromHandle(HWND window);

// Belongs to itself: it deletes itself once the wrapped window's WM_NCDESTROY has been processed
// and no message of the window is still being processed, or at unload. Used on the wrapped
// window's thread.
class CWidgetAdapter : public CWidgetBase, public virtual IObjectAdapter {
public:
    // Subclasses the window and joins the registry.
    explicit CWidgetAdapter(HWND window);
    ~CWidgetAdapter() override;

    void ProcessNativeEvent(INativeEvent& event) override;
    // An invoker with a hidden window of its own, owned by the wrapped window: its private message
    // never reaches the wrapped window, whose procedure may give that number a meaning of its own.
    System::IThreadInvoker& GetThreadInvoker() override { return *m_ownInvoker; }
    void DetachAdapter() override;

private:
    std::unique_ptr<CWin32ThreadInvoker> m_ownInvoker;
    bool m_destroyed = false;
    int m_depth = 0; // calls of ProcessNativeEvent running
};

// The registry of live adapters (not owned while they live); safe from any thread.
void AddAdapter(IObjectAdapter* adapter);
void RemoveAdapter(IObjectAdapter* adapter);
// Detaches and deletes every adapter; run when the module is unloaded.
void DeleteAllAdapters();

} // namespace Orvik::GUI
