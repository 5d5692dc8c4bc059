// The binding of a top-level window object to its native window: subclassing and the
// "_CWindowBase::Ptr_" property, the window's timers and thread invoker, and the processing that
// every message goes through (pre-processing, the dispatcher, post-processing).
#pragma once

#include "Orvik/GUI/WindowRoot.h"
#include "Orvik/GUI/WindowThreadInvoker.h"
#include "Orvik/GUI/WindowTimerProvider.h"

namespace Orvik::GUI {

class CWindowBase : public CWindowRoot {
public:
    CWindowBase();
    // Detaches before destroying a still existing window, so its messages no longer reach the
    // object; pending cross-thread commands are dropped.
    ~CWindowBase() override;

    // The single entry of every message of the window.
    virtual void ProcessNativeEvent(INativeEvent& event);
    // WM_NCDESTROY detaches and then runs the previous procedure; every other message goes to
    // CallDefaultProc.
    virtual void HandleNativeEvent(INativeEvent& event);

    // Listens to the size of a framework widget on the window's own handle, subclasses the window with
    // WindowSubclassProc and links it to this object.
    void Attach(HWND window);
    // Puts the previous procedure back, removes the link and forgets the window; pending
    // cross-thread commands are deleted unrun.
    void Detach();
    static LRESULT WindowSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    System::ITimerProvider& GetTimerProvider() override { return m_timers; }
    System::IThreadInvoker& GetThreadInvoker() override { return m_invoker; }
    // Only for this window: the previous procedure (the default one when none) answers.
    void CallDefaultProc(INativeEvent& event) override;

protected:
    // False when the message was handled fully; `provider` names an event to raise afterwards.
    virtual bool PreprocessNativeEvent(INativeEvent& event, Core::IEventProvider*& provider);
    virtual void PostprocessNativeEvent(INativeEvent& event, Core::IEventProvider* provider);

private:
    // The pre-processing handlers, one per message (PreprocessNativeEvent's table); each answers as
    // PreprocessNativeEvent does.
    bool PreprocessWmMove(INativeEvent& event, Core::IEventProvider*& provider);
    bool PreprocessWmSize(INativeEvent& event, Core::IEventProvider*& provider);
    bool PreprocessWmEnable(INativeEvent& event, Core::IEventProvider*& provider);
    bool PreprocessWmNcDestroy(INativeEvent& event, Core::IEventProvider*& provider);
    // Return clicks the current default button, Escape closes a window that closes on it; either
    // handles the key fully.
    bool PreprocessWmKeyDown(INativeEvent& event, Core::IEventProvider*& provider);
    bool PreprocessWmTimer(INativeEvent& event, Core::IEventProvider*& provider);
    bool PreprocessInvokeMessage(INativeEvent& event, Core::IEventProvider*& provider);
    void StopFittingToWindowWidget();

    WNDPROC m_previousProc = nullptr;
    TGUIWin32TimerProvider<IWindow> m_timers;
    CWin32WindowThreadInvoker m_invoker;
};

} // namespace Orvik::GUI
