// The drop-down list: a native widget over the platform's combo box in drop-down-list form, from
// which the user picks one of a list of texts; its selection notifications go to an events handler
// that a subclass supplies.
#pragma once

#include "Orvik/GUI/Widget.h"

#include <memory>

namespace Orvik::Graphics {
class IFont;
} // namespace Orvik::Graphics

// The selection notifications of a drop-down list. A pick with the mouse gives OnSelectionEndOk,
// then OnSelectionChanged; a step with the arrow keys on the closed list only OnSelectionChanged.
class IDropDownListEventsHandler {
public:
    virtual void OnSelectionEndOk() = 0;
    // The index selected now (-1 when none).
    virtual void OnSelectionChanged(int index) = 0;
    virtual void OnSelectionEndCancel() = 0;
    virtual ~IDropDownListEventsHandler() = default;
};

namespace Orvik::GUI::Widgets {

class CDropDownListWidgetBase : public CWidget {
public:
    CDropDownListWidgetBase();
    ~CDropDownListWidgetBase() override;

    // A "ComboBox" list with a client edge; Tab does not stop on it. It shows the font set before
    // creation, else the default GUI font.
    bool Create(IWidget& parent) override;

    // Keeps a copy (the previous copy is deleted) and gives it to the control without a redraw.
    void SetFont(const Graphics::IFont& font);
    // The copy kept, or null.
    Graphics::IFont* GetFont() const { return m_font.get(); }

    int GetCount() const;
    // -1 (CB_ERR) when nothing is selected.
    int GetSelection() const;
    // Calls no handler.
    void SetSelection(int index);
    // The new item's index.
    int AddItem(const char* text);
    // Room for `count` items of `bytes` bytes of text in all, before many AddItem calls.
    void ReserveItems(int count, int bytes);

    virtual IDropDownListEventsHandler& GetEventsHandler() = 0;

    // The control's reflected selection notifications reach the handler; every message then takes
    // the base handling.
    void HandleNativeEvent(INativeEvent& event) override;

private:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const;

    std::unique_ptr<Graphics::IFont> m_font;
};

} // namespace Orvik::GUI::Widgets
