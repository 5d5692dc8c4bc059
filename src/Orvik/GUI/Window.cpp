// The concrete top-level window and its dialog and frame window classes.
#include "Orvik/GUI/Window.h"

#include "Orvik/GUI/MessageHandlers.h"
#include "Orvik/GUI/NativeEventSteps.h"
#include "Orvik/GUI/Widget.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/GUI/Win32Events.h"
#include "Orvik/GUI/WindowClassManager.h"
#include "Orvik/GUI/WindowHelpers.h"

#include <string>

namespace Orvik::GUI {

namespace {

// The top bit tells that the key is down; the low bit is only its toggle state.
bool IsKeyHeld(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

// A hidden control is no place for the focus: the keys typed would go where the user cannot see.
bool IsAcceptedTabStop(HWND window) {
    return IsWindowEnabled(window) != 0 && IsWindowVisible(window) != 0 && IsTabStopWindow(window);
}

} // namespace

CWindow::CWindow() : m_eventsHandler(*this), m_keyboardTarget(*this) {}

CWindow::~CWindow() = default;

bool CWindow::CreateInLightWidget(ILightWidget& lightWidget) {
    return CreateInLightWidgetHost(*this, *this, lightWidget);
}

bool CWindow::CreateDialogWindow(HWND owner) {
    return CreateClassWindow(kDialogWindowClassSuffix, COLOR_BTNFACE, 0, owner);
}

bool CWindow::CreateFrameWindow(HWND owner, DWORD extendedStyle) {
    return CreateClassWindow(kFrameWindowClassSuffix, COLOR_WINDOW, extendedStyle, owner);
}

// Any previous window is destroyed first, so one object has one window at a time. Shown, enabled
// and geometry are taken from the kept state, so they can be set before the window exists.
bool CWindow::CreateClassWindow(const char* classSuffix, int backgroundColour, DWORD extendedStyle, HWND owner) {
    if (m_window != nullptr)
        DestroyHandle();
    const std::string className = MakeWindowClassName(classSuffix);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &CWindow::ClassWindowProc;
    windowClass.hInstance = GetModuleInstance();
    windowClass.hbrBackground = GetSysColorBrush(backgroundColour);
    windowClass.lpszClassName = className.c_str();
    RegisterWindowClass(windowClass); // an existing class is used as it is
    DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    if (m_shown)
        style |= WS_VISIBLE;
    if (!m_enabled)
        style |= WS_DISABLED;
    const Core::C2DPoint position = m_geometry.GetPosition();
    const Core::C2DSize& size = m_geometry.GetSizeAsStored(); // unset is CW_USEDEFAULT
    // The object travels as a CWindowBase pointer because ClassWindowProc casts the void pointer
    // back to exactly that type; passing plain this could give a wrong address. A refused
    // WM_CREATE makes the call return null, and so this method false.
    HWND window = CreateWindowExA(extendedStyle, className.c_str(), nullptr, style, position.x, position.y, size.width,
                                  size.height, owner, nullptr, GetModuleInstance(), static_cast<CWindowBase*>(this));
    if (m_window != nullptr)
        SetWindowTextA(m_window, m_title.GetText());
    return window != nullptr;
}

// Messages that come before WM_CREATE, such as WM_NCCREATE, have no object yet and get the default
// treatment. The order of the tests matters: for other messages lParam need not be a pointer, so
// it is read only after the message is known.
LRESULT CWindow::ClassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    if (message != WM_CREATE || creation == nullptr || creation->lpCreateParams == nullptr)
        return CallWindowProcA(&DefWindowProcA, window, message, wParam, lParam);
    auto* object = static_cast<CWindowBase*>(creation->lpCreateParams);
    // Attached before the event is processed, so that handlers of WM_CREATE already find the
    // window in the object.
    object->Attach(window);
    CWin32NativeEvent event(window, message, wParam, lParam);
    object->ProcessNativeEvent(event);
    return event.GetResult();
}

void CWindow::HandleNativeEvent(INativeEvent& event) {
    // clang-format off
    static constexpr TMessageHandler<void (CWindow::*)(INativeEvent&)> kHandlers[] = {
        {WM_CREATE, &CWindow::OnWmCreate},
        {WM_DESTROY, &CWindow::OnWmDestroy},
        {WM_MOVE, &CWindow::OnWmMove},
        {WM_SIZE, &CWindow::OnWmSize},
        {WM_ENABLE, &CWindow::OnWmEnable},
        {WM_KEYDOWN, &CWindow::OnWmKeyDown},
        {WM_CHAR, &CWindow::OnWmChar},
        {WM_KEYUP, &CWindow::OnWmKeyUp},
    };
    // clang-format on
    if (!CallMessageHandler(kHandlers, event, *this, event))
        OnOtherMessage(event);
}

void CWindow::OnWmCreate(INativeEvent& event) {
    CWin32OpenEvent openEvent(event);
    if (!GetEventsTarget().OnCreate(openEvent)) {
        // Windows destroys the window when WM_CREATE answers -1, and CreateWindowExA then returns
        // null.
        event.SetResult(-1);
        return;
    }
    event.SetResult(0);
    m_defaultButtons.SetDefaultButton(m_defaultButtons.GetCurrentButton());
}

void CWindow::OnWmDestroy(INativeEvent& event) { GetEventsTarget().OnDestroy(Private::CEvent(event)); }

// The kept position is renewed before the target is told, so a handler sees the new one. It is
// also where a window created again by this object will open.
void CWindow::OnWmMove(INativeEvent& event) {
    m_geometry.SetPosition(GetPosition());
    GetEventsTarget().OnMove(CWin32PositionEvent(event));
}

void CWindow::OnWmSize(INativeEvent& event) {
    m_geometry.SetSize(GetSize());
    GetEventsTarget().OnSize(CWin32SizeEvent(event));
}

void CWindow::OnWmEnable(INativeEvent& event) { GetEventsTarget().OnEnable(CWin32EnableEvent(event)); }

void CWindow::OnWmKeyDown(INativeEvent& event) { HandleKeyEvent(event); }

void CWindow::OnWmChar(INativeEvent& event) { HandleKeyEvent(event); }

void CWindow::OnWmKeyUp(INativeEvent& event) { HandleKeyEvent(event); }

// The third argument says whether the keyboard target is still the window's own or one set in its
// place. What is not a focus event goes to the base, but only while there is a window, as a
// handler may have closed it.
void CWindow::OnOtherMessage(INativeEvent& event) {
    if (DispatchKeyboardFocusEvent(event, GetKeyboardTarget(),
                                   &GetKeyboardTarget() == static_cast<IKeyboardTarget*>(&m_keyboardTarget), *this))
        return;
    // Control notifications are not reflected: controls live in a content widget that does.
    if (m_window != nullptr)
        CWindowBase::HandleNativeEvent(event);
}

// Only the press of Tab is taken for moving the focus; its WM_CHAR and WM_KEYUP go the usual way.
// WM_CHAR reaches the target through OnKeyDown, so a target must tell the two apart by the event's
// key. Keys the target does not want get the base's handling.
void CWindow::HandleKeyEvent(INativeEvent& event) {
    const CWin32KeyEvent keyEvent(event);
    if (event.GetMessage() == WM_KEYDOWN && event.GetWParam() == VirtualKeys::kTab) {
        FocusNextTabStop();
        return;
    }
    IKeyboardTarget& target = GetKeyboardTarget();
    if (!target.WantsKey(keyEvent))
        CWindowBase::HandleNativeEvent(event);
    else if (event.GetMessage() == WM_KEYUP)
        target.OnKeyUp(keyEvent);
    else
        target.OnKeyDown(keyEvent);
}

// Walks the focused window's siblings as a ring in Z-order, backwards for Tab and forwards with
// Shift. With A, B and C from the top and the focus on A, Tab finds nothing before A and wraps to
// C; with Shift it goes to B.
void CWindow::FocusNextTabStop() {
    const bool shift = IsKeyHeld(VK_LSHIFT) || IsKeyHeld(VK_RSHIFT);
    const UINT step = shift ? GW_HWNDNEXT : GW_HWNDPREV;
    const UINT wrap = shift ? GW_HWNDFIRST : GW_HWNDLAST;
    const auto following = [step, wrap](HWND window) {
        HWND next = GetWindow(window, step);
        return next != nullptr ? next : GetWindow(window, wrap);
    };
    HWND focus = GetFocus();
    if (focus == nullptr)
        return;
    // When the window itself has the focus, the search starts at its topmost child, whichever way
    // it goes. A window without children leaves the focus alone.
    HWND first = (m_window != nullptr && focus == m_window) ? GetWindow(focus, GW_CHILD) : following(focus);
    if (first == nullptr)
        return;
    HWND candidate = first;
    // Ends at the first tab stop, or when the walk is back at its start or a window has vanished.
    // The focused control is part of the ring, so it keeps the focus when it is the only tab stop.
    while (!IsAcceptedTabStop(candidate)) {
        candidate = following(candidate);
        if (candidate == nullptr || candidate == first) {
            // No tab stop: the first candidate, unless it is hidden.
            if (IsWindowVisible(first) == 0)
                return;
            candidate = first;
            break;
        }
    }
    ::SetFocus(candidate);
}

// Returns once m_window is null, that is when the window is gone; nothing else ends the loop.
// Messages of all the thread's windows are served meanwhile, so the others keep painting.
void CWindow::RunModalLoop() {
    if (m_window == nullptr)
        return;
    // Asked now, since a destroyed window can no longer name its owner.
    HWND owner = GetOwnerHandle(m_window);
    // Remembered so that an owner already disabled, for instance by another modal window, is not
    // enabled at the end.
    const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner) != 0;
    if (owner != nullptr)
        EnableWindow(owner, FALSE);
    bool quitRequested = false;
    WPARAM quitCode = 0;
    // Tested afresh each round, because dispatching a message may close the window.
    while (m_window != nullptr) {
        MSG message{};
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) == 0) {
            // PeekMessage serves messages sent from other threads before it answers that nothing
            // was posted: one of them may have closed the window, and nothing would wake the wait.
            if (m_window != nullptr)
                WaitMessage();
            continue;
        }
        if (message.message == WM_QUIT) {
            // The thread's own loop must still see it: kept and posted again at the end.
            quitRequested = true;
            quitCode = message.wParam;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (owner != nullptr) {
        // Comes before the focus call, since a disabled window cannot take the focus.
        EnableWindow(owner, ownerWasEnabled ? TRUE : FALSE);
        ::SetFocus(owner);
    }
    // Posted only after the loop: inside it, the message would be fetched again at once, round
    // after round. Of several quit requests the last code counts.
    if (quitRequested)
        PostQuitMessage(static_cast<int>(quitCode));
}

} // namespace Orvik::GUI
