// The native push button and what it shares with the check box about the platform control.
#include "Orvik/GUI/Widgets/Button.h"

#include "Orvik/GUI/MessageHandlers.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/GUI/WindowHelpers.h"

namespace Orvik::GUI::Widgets {

namespace {

constexpr int kPushButtonWidth = 75;
constexpr int kPushButtonHeight = 23;

// WS_CHILD | WS_TABSTOP: a plain push button, without the default-button style.
constexpr DWORD kPushButtonStyle = WS_CHILD | WS_TABSTOP;

// Every class of the common controls.
constexpr DWORD kAllCommonControlClasses = 0xFF;

} // namespace

namespace ButtonControl {

void SendDefaultGuiFont(HWND control) {
    // A stock font belongs to the system, so nobody has to delete it when the control goes.
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

void SetCaption(HWND control, Core::CCharString& stored, const char* caption) {
    stored = caption;
    if (control != nullptr)
        SetWindowTextA(control, stored.GetText());
}

void PaintOverParent(CWidget& control, INativeEvent& event) {
    // Only a framework widget keeps the flag: a foreign parent gets no adapter made for nothing.
    IWidget* parent = FindWidget(::GetParent(control.GetHandle()));
    if (parent != nullptr)
        parent->SetEraseBackground(true);
    // Named with its class to bypass the virtual call: the control's own HandleNativeEvent would
    // come back here with the same WM_PAINT and recurse without end.
    control.CWidget::HandleNativeEvent(event);
    // The painting above runs inside that call, so the parent has already drawn its part when the
    // flag is cleared.
    if (parent != nullptr)
        parent->SetEraseBackground(false);
}

bool PaintOrPressOnReturn(CWidget& control, INativeEvent& event) {
    if (event.GetMessage() == WM_PAINT) {
        PaintOverParent(control, event);
        return true;
    }
    // SendMessageA waits for the control, so the click has been handled before the key goes on to
    // the default handling.
    if (event.GetMessage() == WM_KEYDOWN && event.GetWParam() == VK_RETURN)
        SendMessageA(control.GetHandle(), BM_CLICK, 0, 0);
    return false;
}

} // namespace ButtonControl

CButton::CButton() { SetSize({kPushButtonWidth, kPushButtonHeight}); }

bool CButton::Create(IWidget& parent) {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), kAllCommonControlClasses};
    InitCommonControlsEx(&controls);
    // The caption argument is null even when a caption is stored. On failure the font step is
    // skipped, as there is no control to receive it.
    if (!CreateControlWindow(0, "Button", nullptr, kPushButtonStyle, &parent))
        return false;
    ButtonControl::SendDefaultGuiFont(m_window);
    return true;
}

void CButton::SetCaption(const char* caption) { ButtonControl::SetCaption(m_window, m_caption, caption); }

void CButton::SetDefault(bool isDefault) {
    if (m_window == nullptr)
        return;
    // BS_PUSHBUTTON is 0 and BS_DEFPUSHBUTTON is 1, so this one bit switches between the two
    // looks. The control does not redraw itself for a changed style, hence the Invalidate.
    SetStyle(m_window, BS_DEFPUSHBUTTON, isDefault);
    Invalidate();
}

// The message is sent, not posted, so a clicked event that it causes has been raised before Click
// returns.
void CButton::Click() { SendMessageA(m_window, BM_CLICK, 0, 0); }

void CButton::HandleNativeEvent(INativeEvent& event) {
    // Only WM_PAINT ends here. Return has pressed the button by now but yields false, and since
    // WM_KEYDOWN is not in the table below it goes on to CWidget.
    if (ButtonControl::PaintOrPressOnReturn(*this, event))
        return;
    static constexpr TMessageHandler<void (CButton::*)(INativeEvent&)> kHandlers[] = {
        {WM_SETFOCUS, &CButton::OnWmSetFocus},
        {kReflectedCommand, &CButton::OnReflectedCommand},
    };
    // A handler in the table replaces the default handling, so one that still wants it has to call
    // CWidget::HandleNativeEvent itself, as OnWmSetFocus does.
    if (!CallMessageHandler(kHandlers, event, *this, event))
        CWidget::HandleNativeEvent(event);
}

void CButton::OnWmSetFocus(INativeEvent& event) {
    SetDefault(true);
    CWidget::HandleNativeEvent(event);
}

void CButton::OnReflectedCommand(INativeEvent& event) {
    switch (ButtonControl::NotificationCode(event)) {
    case BN_CLICKED:
        // The click ends with this event and does not reach the base handling, unlike in the check
        // box, which runs the base first.
        m_clickedEvent.Notify();
        return;
    case BN_DOUBLECLICKED:
        return;
    default:
        CWidget::HandleNativeEvent(event);
        return;
    }
}

} // namespace Orvik::GUI::Widgets
