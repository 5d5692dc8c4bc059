// The concrete top-level window every dialog of the system derives from: its native window of the
// dialog or frame class, the dispatch of its messages to an events target and a keyboard target,
// Tab and Shift+Tab between the tab stops of its children, Return for the default button, Escape
// to close when asked, and the modal message loop.
#pragma once

#include "Orvik/GUI/NativeTargets.h"
#include "Orvik/GUI/WindowBase.h"

namespace Orvik::GUI {

class CWindow : public CWindowBase, public virtual ICreatableWindow {
public:
    CWindow();
    ~CWindow() override;

    // Each concrete window creates its native window here, as a rule with CreateDialogWindow or
    // CreateFrameWindow.
    virtual bool CreateNativeWindow(HWND owner) = 0;
    bool Create(HWND owner) override { return CreateNativeWindow(owner); }
    // Owned by the given window or widget.
    bool CreateInWindow(IWindow& window) override { return Create(window.GetHandle()); }
    bool Create(IWidget& parent) override { return Create(parent.GetHandle()); }
    // Light widgets cannot host windows yet: false.
    bool CreateInLightWidget(ILightWidget& lightWidget) override;

    virtual IWidgetEventsTarget& GetEventsTarget() { return m_eventsHandler; }
    virtual IKeyboardTarget& GetKeyboardTarget() { return m_keyboardTarget; }

    void HandleNativeEvent(INativeEvent& event) override;

    // Runs every message of the calling thread until the window is destroyed, with its owner
    // disabled meanwhile (then enabled as it was, and focused). A quit request that comes in
    // meanwhile is posted again once the loop has ended, for the thread's own loop.
    void RunModalLoop();
    // Focuses the next (Shift: the previous) enabled tab stop among the focused window's siblings.
    void FocusNextTabStop();

    // Both destroy an existing window first; true when the native window was created.
    bool CreateDialogWindow(HWND owner);
    bool CreateFrameWindow(HWND owner, DWORD extendedStyle);
    bool CreateToolFrameWindow(HWND owner) { return CreateFrameWindow(owner, WS_EX_TOOLWINDOW); }

    // The procedure of both window classes: attaches the object given at creation on WM_CREATE.
    static LRESULT ClassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool CreateClassWindow(const char* classSuffix, int backgroundColour, DWORD extendedStyle, HWND owner);
    // The dispatcher's handlers, one per message (HandleNativeEvent's table).
    void OnWmCreate(INativeEvent& event);
    void OnWmDestroy(INativeEvent& event);
    void OnWmMove(INativeEvent& event);
    void OnWmSize(INativeEvent& event);
    void OnWmEnable(INativeEvent& event);
    void OnWmKeyDown(INativeEvent& event);
    void OnWmChar(INativeEvent& event);
    void OnWmKeyUp(INativeEvent& event);
    // The keyboard-focus messages, then the window base's handling.
    void OnOtherMessage(INativeEvent& event);
    void HandleKeyEvent(INativeEvent& event);

    CNativeWidgetEventsHandler m_eventsHandler;
    CNativeKeyboardTarget m_keyboardTarget;
};

} // namespace Orvik::GUI
