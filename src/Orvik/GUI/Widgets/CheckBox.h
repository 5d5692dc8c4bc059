// The native check box: a platform "Button" control that checks and unchecks itself when clicked
// (the mouse, Space, Return) and then reports the click to its events handler, which a subclass
// supplies (the skin's check box bound to a param), and to its clicked event. Shown as a push button
// that stays pressed while checked when made push-like (the MIDI pane's "Learn").
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/GUI/ButtonInterfaces.h"
#include "Orvik/GUI/Widget.h"

namespace Orvik::GUI::Widgets {

class CCheckBoxBase : public CWidget {
public:
    // 13 x 13 pixels, no caption, not push-like, no window.
    CCheckBoxBase();

    // An automatic check box (WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX) under the parent's window, in
    // the GUI font, push-like as the flag says. The caption is not passed: one set before shows once
    // SetCaption is called again.
    bool Create(IWidget& parent) override;

    // Stored, and the window's text when there is a window.
    void SetCaption(const char* caption);
    const char* GetCaption() const { return m_caption.GetText(); }
    // Raised for every click the parent widget reflects, after the events handler was told.
    Core::IEventProvider& GetClickedEvent() { return m_clickedEvent; }
    // Stored for the creation, and applied to a live window at once.
    void SetPushLike(bool pushLike);
    bool IsPushLike() const { return m_pushLike; }
    // The control's check state; unchecked without a window.
    void SetChecked(bool checked);
    bool IsChecked() const;
    // BM_CLICK: the control toggles, then notifies its parent, which reflects the click back here.
    void Click();

    // Told of every click once the control holds its new state.
    virtual IButtonEventsHandler& GetEventsHandler() = 0;

    // Return clicks; a reflected BN_CLICKED goes to the default handling, then to the events
    // handler, then to the clicked event.
    void HandleNativeEvent(INativeEvent& event) override;

private:
    Core::CEventProvider m_clickedEvent;
    Core::CCharString m_caption;
    bool m_pushLike = false;
};

} // namespace Orvik::GUI::Widgets
