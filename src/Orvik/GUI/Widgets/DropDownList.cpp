// The drop-down list over the platform's combo box.
#include "Orvik/GUI/Widgets/DropDownList.h"

#include "Orvik/Graphics/IFont.h"

namespace Orvik::GUI::Widgets {

// Defined here and not in the header, where IFont is only declared: the unique_ptr needs the
// complete type to delete the font, in the constructor as well as in the destructor.
CDropDownListWidgetBase::CDropDownListWidgetBase() = default;

CDropDownListWidgetBase::~CDropDownListWidgetBase() = default;

bool CDropDownListWidgetBase::Create(IWidget& parent) {
    InitCommonControls();
    const bool created =
        CreateControlWindow(WS_EX_CLIENTEDGE, "ComboBox", "", WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, &parent);
    // A font set before creation could not be sent then, for lack of a window, so it is applied
    // now. Send does nothing if no window was created.
    HGDIOBJ font = m_font != nullptr ? static_cast<HGDIOBJ>(m_font->GetHandle()) : GetStockObject(DEFAULT_GUI_FONT);
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return created;
}

void CDropDownListWidgetBase::SetFont(const Graphics::IFont& font) {
    // The copy is made before reset deletes the old one, so the font returned by GetFont can be
    // passed in. The control uses the handle without owning it, so the copy has to live on in
    // m_font.
    m_font.reset(font.CreateCopy());
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(m_font->GetHandle()), FALSE);
}

LRESULT CDropDownListWidgetBase::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    // Answers 0 without a window, which is right for a count but would look like the first item to
    // callers that expect an index; GetSelection and AddItem therefore test the window themselves
    // and return CB_ERR.
    return m_window != nullptr ? SendMessageA(m_window, message, wParam, lParam) : 0;
}

int CDropDownListWidgetBase::GetCount() const { return static_cast<int>(Send(CB_GETCOUNT, 0, 0)); }

int CDropDownListWidgetBase::GetSelection() const {
    return m_window != nullptr ? static_cast<int>(Send(CB_GETCURSEL, 0, 0)) : CB_ERR;
}

// An index of -1 clears the selection.
void CDropDownListWidgetBase::SetSelection(int index) { Send(CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

int CDropDownListWidgetBase::AddItem(const char* text) {
    return m_window != nullptr ? static_cast<int>(Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))) : CB_ERR;
}

void CDropDownListWidgetBase::ReserveItems(int count, int bytes) {
    Send(CB_INITSTORAGE, static_cast<WPARAM>(count), static_cast<LPARAM>(bytes));
}

void CDropDownListWidgetBase::HandleNativeEvent(INativeEvent& event) {
    if (event.GetMessage() == kReflectedCommand) {
        switch (HIWORD(event.GetWParam())) {
        case CBN_SELCHANGE:
            // The combo box has already changed its selection when it sends CBN_SELCHANGE, so
            // GetSelection gives the new index.
            GetEventsHandler().OnSelectionChanged(GetSelection());
            break;
        case CBN_SELENDOK:
            GetEventsHandler().OnSelectionEndOk();
            break;
        case CBN_SELENDCANCEL:
            GetEventsHandler().OnSelectionEndCancel();
            break;
        default:
            break;
        }
    }
    CWidget::HandleNativeEvent(event);
}

} // namespace Orvik::GUI::Widgets
