// The native push button: a platform "Button" control with a caption, the default-button look that
// it takes when focused, Return pressing it, and a clicked event raised from the notification that
// its parent widget reflects back to it. The settings dialog's Ok, Cancel and Browse buttons.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/GUI/ButtonInterfaces.h"
#include "Orvik/GUI/Widget.h"

namespace Orvik::GUI::Widgets {

// What the push button and the check box share about their platform control.
namespace ButtonControl {

// The notification code of a (reflected) WM_COMMAND: the high word of wParam.
inline WORD NotificationCode(const INativeEvent& event) { return HIWORD(event.GetWParam()); }

// The platform's DEFAULT_GUI_FONT, without redrawing.
void SendDefaultGuiFont(HWND control);

// The caption is stored and, with a window, made its text; it is never passed at creation.
void SetCaption(HWND control, Core::CCharString& stored, const char* caption);

// The control paints its parent's background under itself (WM_ERASEBKGND, then WM_PRINTCLIENT):
// the parent widget draws its graphics there only while its erase-background flag is set, so the
// flag is on for exactly the control's own painting.
void PaintOverParent(CWidget& control, INativeEvent& event);

// The handling both controls give WM_PAINT (painted over the parent, handled fully: true), and the
// push button's Return (BM_CLICK, then the default handling still runs: false; a focused push button
// wants Return, so the key goes no further). The check box takes Return before this.
bool PaintOrPressOnReturn(CWidget& control, INativeEvent& event);

} // namespace ButtonControl

class CButton : public CWidget, public virtual IButton {
public:
    // 75 x 23 pixels, no caption, no window.
    CButton();

    // A plain push button (WS_CHILD | WS_TABSTOP) under the parent's window, in the GUI font. The
    // caption is not passed: one set before shows once SetCaption is called again.
    bool Create(IWidget& parent) override;

    // Stored, and the window's text when there is a window.
    void SetCaption(const char* caption);
    const char* GetCaption() const { return m_caption.GetText(); }
    // Raised for every BN_CLICKED the parent widget reflects (mouse, Space, Return, Click).
    Core::IEventProvider& GetClickedEvent() { return m_clickedEvent; }

    // BS_DEFPUSHBUTTON set or cleared in the live style, then repainted; nothing without a window.
    void SetDefault(bool isDefault) override;
    // BM_CLICK: the control notifies its parent, which reflects the click back here.
    void Click() override;

    // The focus gives the default look; Return clicks; a reflected BN_CLICKED raises the clicked
    // event and BN_DOUBLECLICKED is swallowed.
    void HandleNativeEvent(INativeEvent& event) override;

private:
    // The dispatcher's handlers, one per message (HandleNativeEvent's table).
    void OnWmSetFocus(INativeEvent& event);
    void OnReflectedCommand(INativeEvent& event);

    Core::CEventProvider m_clickedEvent;
    Core::CCharString m_caption;
};

} // namespace Orvik::GUI::Widgets
