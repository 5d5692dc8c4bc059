// The native check box.
#include "Orvik/GUI/Widgets/CheckBox.h"

#include "Orvik/GUI/Widgets/Button.h"
#include "Orvik/GUI/WindowHelpers.h"

namespace Orvik::GUI::Widgets {

namespace {

constexpr int kCheckBoxSide = 13;

constexpr DWORD kCheckBoxStyle = WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX;

} // namespace

CCheckBoxBase::CCheckBoxBase() { SetSize({kCheckBoxSide, kCheckBoxSide}); }

bool CCheckBoxBase::Create(IWidget& parent) {
    InitCommonControls();
    if (!CreateControlWindow(0, "Button", nullptr, kCheckBoxStyle, &parent))
        return false;
    ButtonControl::SendDefaultGuiFont(m_window);
    SetStyle(m_window, BS_PUSHLIKE, m_pushLike);
    Invalidate();
    return true;
}

void CCheckBoxBase::SetCaption(const char* caption) { ButtonControl::SetCaption(m_window, m_caption, caption); }

void CCheckBoxBase::SetPushLike(bool pushLike) {
    m_pushLike = pushLike;
    if (m_window == nullptr)
        return;
    SetStyle(m_window, BS_PUSHLIKE, pushLike);
    Invalidate(); // a style change alone does not repaint the control
}

void CCheckBoxBase::SetChecked(bool checked) {
    SendMessageA(m_window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CCheckBoxBase::IsChecked() const {
    return SendMessageA(m_window, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED);
}

void CCheckBoxBase::Click() { SendMessageA(m_window, BM_CLICK, 0, 0); }

void CCheckBoxBase::HandleNativeEvent(INativeEvent& event) {
    if (event.GetMessage() == WM_KEYDOWN && event.GetWParam() == VK_RETURN) {
        // The box uses the key up: passed on, the key would reach the dialog, which presses its
        // default button on Return, and one key would both toggle the box and press that button.
        Click();
        event.SetResult(0);
        return;
    }
    if (ButtonControl::PaintOrPressOnReturn(*this, event))
        return;
    CWidget::HandleNativeEvent(event);
    if (event.GetMessage() != kReflectedCommand || ButtonControl::NotificationCode(event) != BN_CLICKED)
        return;
    GetEventsHandler().OnClicked();
    m_clickedEvent.Notify();
}

} // namespace Orvik::GUI::Widgets
