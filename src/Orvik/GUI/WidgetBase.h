// The binding of a native widget to a window: subclassing and the "_CWidgetBase::Ptr_" property,
// the widget's timers, thread invoker and drawer, and the processing that every message of the
// window goes through (pre-processing, the dispatcher, post-processing). The widget that wraps a
// foreign window and every creatable widget build on it.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/GUI/WidgetDrawer.h"
#include "Orvik/GUI/WidgetRoot.h"
#include "Orvik/GUI/WindowThreadInvoker.h"
#include "Orvik/GUI/WindowTimerProvider.h"

namespace Orvik::GUI {

// A control's notifications and colour requests, which go to its parent window, are passed back to
// the control by a parent that is a widget, under the message number plus this base: controls handle
// them as these reflected messages.
inline constexpr UINT kReflectedMessageBase = 0xBC00;
inline constexpr UINT kReflectedCommand = kReflectedMessageBase + WM_COMMAND;            // 0xBD11
inline constexpr UINT kReflectedNotify = kReflectedMessageBase + WM_NOTIFY;              // 0xBC4E
inline constexpr UINT kReflectedColorEdit = kReflectedMessageBase + WM_CTLCOLOREDIT;     // 0xBD33
inline constexpr UINT kReflectedColorStatic = kReflectedMessageBase + WM_CTLCOLORSTATIC; // 0xBD38

class CWidgetBase : public CWidgetRoot {
public:
    CWidgetBase();
    // Detaches before destroying the window it had, so the dying window's messages no longer reach
    // the widget: no OnDestroy and no destroyed event. Pending cross-thread commands are dropped.
    ~CWidgetBase() override;

    // The single entry of every message of the window: pre-processing, then (unless that handled
    // the message fully) HandleNativeEvent, then post-processing.
    virtual void ProcessNativeEvent(INativeEvent& event);
    // The dispatcher; here every message goes to the default procedure. Derived widgets pass what
    // they do not handle to their base's version.
    virtual void HandleNativeEvent(INativeEvent& event);

    // Subclasses the window with WidgetSubclassProc and links it to this widget.
    void Attach(HWND window);
    // Puts the window's own procedure back, removes the link and forgets the window; pending
    // cross-thread commands are deleted unrun.
    void Detach();
    static LRESULT WidgetSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // May be called from any thread: the flag and the event change at once on the calling thread,
    // the window work runs on the window's thread.
    void SetEnabled(bool enabled) override;
    void Show(bool show) override;
    // A child window's window rectangle, a top-level window's client rectangle; also stored.
    Core::C2DSize GetSize() const override;
    void SetSize(const Core::C2DSize& size) override;
    // Clamped to [0, 1], NaN to 0; a top-level window becomes layered at that opacity.
    void SetOpacity(float opacity) override;
    // Repaints the rectangle and the transparent framework widgets above the widget and its parents.
    void InvalidateRectangle(const Core::C2DRectangle& rectangle) override;
    Core::C2DSize GetClientSize() override;
    System::ITimerProvider& GetTimerProvider() override { return m_timers; }
    System::IThreadInvoker& GetThreadInvoker() override { return m_invoker; }
    void InvalidateWindowRectangle(const Core::C2DRectangle& rectangle, bool allChildren) override;
    bool IsTabStop() const override;
    void SetTabStop(bool tabStop) override;
    const Graphics::I2DDrawer& GetConstDrawer() const override { return m_drawer; }
    Graphics::I2DDrawer& GetDrawer() override { return m_drawer; }
    // A widget that only wraps a window neither erases nor buffers.
    void SetEraseBackground(bool) override {}
    void SetDoubleBuffered(int) override {}
    // With the flag an invalidated widget repaints as soon as its thread runs its messages.
    void SetAutoUpdate(bool autoUpdate) override { m_autoUpdate = autoUpdate; }

    // Only for this widget's window: the previous procedure (the default one when none) answers.
    void CallDefaultProc(INativeEvent& event) override;

protected:
    // False when the message was handled fully; `provider` names an event to raise afterwards.
    virtual bool PreprocessNativeEvent(INativeEvent& event, Core::IEventProvider*& provider);
    virtual void PostprocessNativeEvent(INativeEvent& event, Core::IEventProvider* provider);
    void UpdateNow();

private:
    // The pre-processing handlers, one per message (PreprocessNativeEvent's table); each answers as
    // PreprocessNativeEvent does.
    bool PreprocessWmDestroy(INativeEvent& event, Core::IEventProvider*& provider);
    bool PreprocessWmSize(INativeEvent& event, Core::IEventProvider*& provider);
    bool PreprocessWmEnable(INativeEvent& event, Core::IEventProvider*& provider);
    // A widget with a cursor sets it and answers the message fully.
    bool PreprocessWmSetCursor(INativeEvent& event, Core::IEventProvider*& provider);
    // WM_NOTIFY and WM_COMMAND go back to the control that sent them, as the reflected messages.
    bool PreprocessWmNotify(INativeEvent& event, Core::IEventProvider*& provider);
    bool PreprocessWmCommand(INativeEvent& event, Core::IEventProvider*& provider);
    bool PreprocessWmTimer(INativeEvent& event, Core::IEventProvider*& provider);
    // WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC: reflected to a framework control other than the widget.
    bool PreprocessWmCtlColor(INativeEvent& event, Core::IEventProvider*& provider);
    // Focus on entry (auto-focus) and the tracking of hover and leave.
    bool PreprocessWmMouseMove(INativeEvent& event, Core::IEventProvider*& provider);
    bool PreprocessInvokeMessage(INativeEvent& event, Core::IEventProvider*& provider);

    void ApplyEnabled(bool enabled);
    void ApplyShown(bool show);
    bool IsOnWindowThread() const;

    WNDPROC m_previousProc = nullptr;
    TGUIWin32TimerProvider<IWidget> m_timers;
    CWin32WindowThreadInvoker m_invoker;
    CWidgetDrawer m_drawer;
    DWORD m_hoverTime = HOVER_DEFAULT;
    bool m_updatePending = false;
    bool m_autoUpdate = false;
    Core::TCommand<CWidgetBase> m_updateCommand;
};

} // namespace Orvik::GUI
