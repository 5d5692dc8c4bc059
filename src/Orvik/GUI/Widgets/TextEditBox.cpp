// The text edit boxes over the platform's single-line edit control.
#include "Orvik/GUI/Widgets/TextEditBox.h"

#include "Orvik/GUI/Cursor.h"
#include "Orvik/GUI/MessageHandlers.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/Graphics/IFont.h"

#include <cstring>
#include <string>

namespace Orvik::GUI::Widgets {

namespace {

constexpr int kEditIBeamCursor = 12;
// Character codes as WM_CHAR delivers them in wParam.
constexpr WPARAM kEditReturnCharacter = 13;
constexpr WPARAM kEditTabCharacter = 9;

// A null text on one side only counts as a difference.
bool EditTextsDiffer(const char* first, const char* second) {
    // strcmp must not be given a null pointer. Two nulls count as equal, while null and an empty
    // text count as different.
    if (first == nullptr || second == nullptr)
        return first != second;
    return std::strcmp(first, second) != 0;
}

} // namespace

CTextEditBoxBase::CTextEditBoxBase(DataModel::TICaptureValue<const char*>& value)
    // The window text colour, then the window colour for the background and the text's background.
    : m_value(value), m_textColor(GetSystemColor(0)), m_backgroundColor(GetSystemColor(1)),
      m_textBackgroundColor(GetSystemColor(2)) {
    // The pointer names a virtual method, so an override of Invalidate in a derived class is what
    // runs. The returned command is kept because the destructor needs it to release the listener.
    m_valueListener = AddListenerTo(m_value.GetValueChangedEvent(), &CTextEditBoxBase::Invalidate);
    const CCursor cursor(CCursor::LoadSystemCursor(kEditIBeamCursor));
    SetCursor(&cursor);
    SetSize({75, 23});
}

// The value must still be alive here, since the last text may be written into it. CTextEditBox
// ensures this by naming the holder of its text as its first base, which is destroyed last.
CTextEditBoxBase::~CTextEditBoxBase() {
    // Released before Commit, so that writing the value does not call back into a box that is
    // being destroyed.
    m_value.GetValueChangedEvent().ReleaseListener(m_valueListener, true);
    // The window goes without a focus change that reaches the box: a gesture it opened is closed
    // here, with what was typed, as the loss of the focus would.
    if (m_window != nullptr && HasFocus()) {
        Commit();
        m_value.EndCapture();
    }
    DeleteBackgroundBrush();
}

Core::ICommand* CTextEditBoxBase::AddListenerTo(Core::IEventProvider& event, void (CTextEditBoxBase::*method)()) {
    return event.AddListener(new Core::TCommand<CTextEditBoxBase>(this, method));
}

// Without a window the message is dropped and the answer is 0, which lets the setters run before
// Create.
LRESULT CTextEditBoxBase::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return m_window != nullptr ? SendMessageA(m_window, message, wParam, lParam) : 0;
}

bool CTextEditBoxBase::Create(IWidget& parent) {
    InitCommonControls();
    // The result is not tested here: if creation fails, the Send calls below do nothing and the
    // return value reports it.
    CreateControlWindow(m_border ? WS_EX_CLIENTEDGE : 0, "Edit", nullptr,
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, &parent);
    HGDIOBJ font = m_font != nullptr ? static_cast<HGDIOBJ>(m_font->GetHandle()) : GetStockObject(DEFAULT_GUI_FONT);
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetTabStop(true);
    // Goes through ShowValueText so that filling the new control does not count as an edit by the
    // user.
    ShowValueText(m_value.GetValue());
    return m_window != nullptr;
}

const char* CTextEditBoxBase::GetText() {
    const auto length = static_cast<std::size_t>(Send(WM_GETTEXTLENGTH, 0, 0));
    // One byte more than the length for the terminator: "abc" needs 4. The buffer is reused while
    // the length stays the same, so a pointer from an earlier call may show the new text.
    if (m_textBuffer.size() != length + 1)
        m_textBuffer.assign(length + 1, '\0');
    // Without a window nothing fills the buffer, and this makes the result an empty string.
    m_textBuffer[0] = '\0';
    Send(WM_GETTEXT, static_cast<WPARAM>(m_textBuffer.size()), reinterpret_cast<LPARAM>(m_textBuffer.data()));
    return m_textBuffer.data();
}

// Leaves m_updating alone, so with live update the control's EN_UPDATE writes this text into the
// value, unlike ShowValueText.
void CTextEditBoxBase::SetText(const char* text) { Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

void CTextEditBoxBase::SelectAll() {
    if (const char* text = m_value.GetValue())
        Send(EM_SETSEL, 0, static_cast<LPARAM>(std::strlen(text)));
}

void CTextEditBoxBase::SetFont(const Graphics::IFont& font) {
    // The control uses the font handle without owning it, so the copy has to live on in the box.
    m_font.reset(font.CreateCopy());
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(m_font->GetHandle()), FALSE);
}

void CTextEditBoxBase::SetForegroundColor(const Graphics::CColor& color) {
    if (color == m_textColor)
        return;
    m_textColor = color;
    Invalidate();
}

void CTextEditBoxBase::SetBackgroundColor(const Graphics::CColor& color) {
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    // The cached brush still has the old colour; OnReflectedColor makes a new one when the control
    // next asks.
    DeleteBackgroundBrush();
    Invalidate();
}

void CTextEditBoxBase::SetTextBackgroundColor(const Graphics::CColor& color) {
    if (color == m_textBackgroundColor)
        return;
    m_textBackgroundColor = color;
    Invalidate();
}

// Also serves as the listener for value changes. After Commit the control normally holds the same
// text already, so it is not set again and the caret stays put; if the value ended up with another
// text, that one is shown.
void CTextEditBoxBase::Invalidate() {
    CWidget::Invalidate();
    if (m_updating || m_window == nullptr)
        return;
    const char* value = m_value.GetValue();
    if (EditTextsDiffer(GetText(), value))
        ShowValueText(value);
}

void CTextEditBoxBase::ShowValueText(const char* text) {
    // Restored rather than cleared, so that a nested call does not lower the flag of the outer
    // one. The flag must be up during SetText because the control sends EN_UPDATE before
    // WM_SETTEXT returns.
    const bool updating = m_updating;
    m_updating = true;
    SetText(text);
    m_updating = updating;
}

void CTextEditBoxBase::Commit() {
    // A copy: the value's listeners read the control again into the same buffer.
    const std::string text = GetText();
    m_value.SetValue(text.c_str());
}

void CTextEditBoxBase::DeleteBackgroundBrush() {
    if (m_backgroundBrush != nullptr)
        DeleteObject(m_backgroundBrush);
    m_backgroundBrush = nullptr;
}

// The control asks for its colours before it draws: text colours are set on the device context in
// wParam, and the background brush is returned as the result. The box keeps ownership of that
// brush.
void CTextEditBoxBase::OnReflectedColor(INativeEvent& event) {
    if (reinterpret_cast<HWND>(event.GetLParam()) != m_window || m_window == nullptr) {
        event.SetResult(0);
        return;
    }
    if (HDC dc = reinterpret_cast<HDC>(event.GetWParam())) {
        SetTextColor(dc, m_textColor.ToColorRef());
        SetBkColor(dc, m_textBackgroundColor.ToColorRef());
    }
    if (m_backgroundBrush == nullptr)
        m_backgroundBrush = CreateSolidBrush(m_backgroundColor.ToColorRef());
    event.SetResult(reinterpret_cast<LRESULT>(m_backgroundBrush));
}

void CTextEditBoxBase::HandleNativeEvent(INativeEvent& event) {
    // Both colour messages share a handler because an edit control sends the static variant when
    // it is disabled or read-only.
    static constexpr TMessageHandler<void (CTextEditBoxBase::*)(INativeEvent&)> kHandlers[] = {
        {WM_SETFOCUS, &CTextEditBoxBase::OnWmSetFocus},
        {WM_KILLFOCUS, &CTextEditBoxBase::OnWmKillFocus},
        {WM_CHAR, &CTextEditBoxBase::OnWmChar},
        {kReflectedCommand, &CTextEditBoxBase::OnReflectedCommand},
        {WM_PAINT, &CTextEditBoxBase::OnWmPaint},
        {kReflectedColorEdit, &CTextEditBoxBase::OnReflectedColor},
        {kReflectedColorStatic, &CTextEditBoxBase::OnReflectedColor},
    };
    if (!CallMessageHandler(kHandlers, event, *this, event))
        CWidget::HandleNativeEvent(event);
}

void CTextEditBoxBase::OnWmSetFocus(INativeEvent& event) {
    m_value.BeginCapture();
    CWidget::HandleNativeEvent(event);
    event.SetResult(0);
}

void CTextEditBoxBase::OnWmKillFocus(INativeEvent& event) {
    // Must precede EndCapture, so that the final text still belongs to the gesture. Without live
    // update this is where text typed since the last Return reaches the value.
    Commit();
    m_value.EndCapture();
    CWidget::HandleNativeEvent(event);
}

void CTextEditBoxBase::OnWmChar(INativeEvent& event) {
    if (event.GetWParam() == kEditReturnCharacter) {
        // One gesture per confirmed entry: the text written closes it, and the next one opens.
        Commit();
        m_value.EndCapture();
        // Focus stays in the box, so a new gesture is opened for the EndCapture that the loss of
        // focus will bring.
        m_value.BeginCapture();
        // Comes last, so that listeners find the new text already in the value.
        m_returnEvent.Notify();
        event.SetResult(0);
        return;
    }
    if (event.GetWParam() == kEditTabCharacter) {
        // Not passed on, because a single-line edit control answers Tab, like Return, with a beep.
        event.SetResult(0);
        return;
    }
    CWidget::HandleNativeEvent(event);
}

void CTextEditBoxBase::OnReflectedCommand(INativeEvent& event) {
    // The box's own copy of the value is already in the value: not written back.
    if (HIWORD(event.GetWParam()) == EN_UPDATE && m_liveUpdate && !m_updating)
        Commit();
    CWidget::HandleNativeEvent(event);
}

void CTextEditBoxBase::OnWmPaint(INativeEvent& event) {
    CWidget::HandleNativeEvent(event);
    // Only after the base handler, since the brush may be in use while the control paints.
    DeleteBackgroundBrush();
}

} // namespace Orvik::GUI::Widgets
