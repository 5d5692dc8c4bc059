// The text edit boxes: a native widget over the platform's single-line edit control, bound to a
// text value with an edit gesture that it does not own; and the free-standing box that holds its
// own text. The box shows the value, writes the typed text back into it, makes each focus period
// one edit gesture and raises an event when Return is pressed.
#pragma once

#include "Orvik/Core/EventProvider.h"
#include "Orvik/DataModel/CaptureText.h"
#include "Orvik/GUI/Widget.h"
#include "Orvik/Graphics/Color.h"
#include "Orvik/Serialization/Holder.h"

#include <memory>
#include <vector>

namespace Orvik::Graphics {
class IFont;
} // namespace Orvik::Graphics

namespace Orvik::GUI::Widgets {

class CTextEditBoxBase : public CWidget {
public:
    // 75 × 23 with an I-beam cursor, live update on, a border, the system window colours; the box
    // follows the value's changes from now on. The value outlives the box.
    explicit CTextEditBoxBase(DataModel::TICaptureValue<const char*>& value);
    ~CTextEditBoxBase() override;
    CTextEditBoxBase(const CTextEditBoxBase&) = delete;
    CTextEditBoxBase& operator=(const CTextEditBoxBase&) = delete;

    // An "Edit" control showing the value's text, a tab stop, visible even when the widget was
    // hidden before; with a client edge when the box has a border.
    bool Create(IWidget& parent) override;

    // The control's text; valid until the next call.
    const char* GetText();
    void SetText(const char* text);
    // Selects as many characters as the value's text has.
    void SelectAll();
    // Keeps a copy (the previous copy is deleted) and gives it to the control without a redraw.
    void SetFont(const Graphics::IFont& font);
    // The copy kept, or null (the control then shows the default GUI font).
    Graphics::IFont* GetFont() const { return m_font.get(); }
    // With live update every edit writes the whole text into the value; without it only Return and
    // the loss of the focus do.
    void SetLiveUpdate(bool liveUpdate) { m_liveUpdate = liveUpdate; }
    bool GetLiveUpdate() const { return m_liveUpdate; }
    // Applies at creation.
    void SetBorder(bool border) { m_border = border; }
    bool HasBorder() const { return m_border; }
    void SetForegroundColor(const Graphics::CColor& color);
    void SetBackgroundColor(const Graphics::CColor& color);
    void SetTextBackgroundColor(const Graphics::CColor& color);
    const Graphics::CColor& GetForegroundColor() const { return m_textColor; }
    const Graphics::CColor& GetBackgroundColor() const { return m_backgroundColor; }
    const Graphics::CColor& GetTextBackgroundColor() const { return m_textBackgroundColor; }
    // Raised after Return wrote the text into the value.
    Core::IEventProvider& GetReturnEvent() { return m_returnEvent; }

    // Repaints, then copies the value into the control when their texts differ.
    void Invalidate() override;

    void HandleNativeEvent(INativeEvent& event) override;

protected:
    // Adds a new command that runs the member function to the event; the caller releases it.
    Core::ICommand* AddListenerTo(Core::IEventProvider& event, void (CTextEditBoxBase::*method)());

private:
    // The dispatcher's handlers, one per message (HandleNativeEvent's table).
    // Each focus period is one edit gesture: opened here, closed with the text at WM_KILLFOCUS.
    void OnWmSetFocus(INativeEvent& event);
    void OnWmKillFocus(INativeEvent& event);
    // Return writes the text and raises the return event; Tab is swallowed.
    void OnWmChar(INativeEvent& event);
    // EN_UPDATE writes the text with live update.
    void OnReflectedCommand(INativeEvent& event);
    // The brush of the colour answers is made again at the next paint.
    void OnWmPaint(INativeEvent& event);
    // The reflected WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC: the box's colours.
    void OnReflectedColor(INativeEvent& event);

    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const;
    // Puts the text in the control as the box's own copy of the value: its edit notification is
    // not written back.
    void ShowValueText(const char* text);
    // Writes the control's text into the value.
    void Commit();
    void DeleteBackgroundBrush();

    DataModel::TICaptureValue<const char*>& m_value;
    Core::ICommand* m_valueListener = nullptr; // owned
    std::vector<char> m_textBuffer;
    bool m_updating = false;
    bool m_liveUpdate = true;
    Core::CEventProvider m_returnEvent;
    Graphics::CColor m_textColor;
    Graphics::CColor m_backgroundColor;
    Graphics::CColor m_textBackgroundColor;
    HBRUSH m_backgroundBrush = nullptr;
    std::unique_ptr<Graphics::IFont> m_font;
    bool m_border = true;
};

// The edit box with a text of its own, empty at first.
class CTextEditBox : public Serialization::THolder<DataModel::CCaptureText>, public CTextEditBoxBase {
public:
    CTextEditBox() : CTextEditBoxBase(m_held) {}

    DataModel::CCaptureText& GetTextValue() { return m_held; }
};

} // namespace Orvik::GUI::Widgets
