// The native check box.
#include "Orvik/GUI/Widgets/CheckBox.h"

#include "Orvik/GUI/Widgets/Button.h"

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
    ButtonControl::SetStyleBits(m_window, BS_PUSHLIKE, m_pushLike);
    Invalidate();
    return true;
}

void CCheckBoxBase::SetCaption(const char* caption) { ButtonControl::SetCaption(m_window, m_caption, caption); }

void CCheckBoxBase::SetPushLike(bool pushLike) {
    m_pushLike = pushLike;
    if (m_window == nullptr)
        return;
    ButtonControl::SetStyleBits(m_window, BS_PUSHLIKE, pushLike);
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
    if (ButtonControl::PaintOrPressOnReturn(*this, event))
        return;
    CWidget::HandleNativeEvent(event);
    if (event.GetMessage() != kReflectedCommand || ButtonControl::NotificationCode(event) != BN_CLICKED)
        return;
    GetEventsHandler().OnClicked();
    m_clickedEvent.Notify();
}

} // namespace Orvik::GUI::Widgets
