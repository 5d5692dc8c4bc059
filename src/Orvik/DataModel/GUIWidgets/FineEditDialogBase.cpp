// The common part of the fine-edit dialogs: building the content and closing.
#include "Orvik/DataModel/GUIWidgets/FineEditDialogBase.h"

#include "Orvik/Layout/GroupLayoutCell.h"
#include "Orvik/Layout/LayoutOptions.h"

namespace Orvik::DataModel::GUIWidgets {

namespace {

// Room around the row and between the box and its label.
constexpr int kContentMargin = 4;
constexpr int kContentSpacing = 4;
// The edit box's size: wide enough for a value with six decimals.
constexpr int kEditBoxWidth = 90;
constexpr int kEditBoxHeight = 22;

} // namespace

// The qualified call fetches the window's own target. This class's override returns the dialog
// itself, and forwarding to that would never end.
CGUISysFineEditDialogBase::CGUISysFineEditDialogBase() : GUI::CWidgetEventsTarget(GUI::CWindow::GetEventsTarget()) {}

// Cannot wait for this class's destructor: GetEditBox is pure virtual here, and the derived
// override is gone by then.
void CGUISysFineEditDialogBase::ReleaseContent() {
    StopListening();
    m_row.reset();
}

// Also runs before anything was added, on a first creation or after a failed one, so removing an
// unregistered command must be harmless.
void CGUISysFineEditDialogBase::StopListening() {
    GUI::Widgets::CTextEditBoxBase& box = GetEditBox();
    box.GetFocusChangedEvent().RemoveListener(&m_closeCommand);
    box.GetReturnEvent().RemoveListener(&m_closeCommand);
    GetFocusChangedEvent().RemoveListener(&m_closeIfUnfocusedCommand);
}

bool CGUISysFineEditDialogBase::OnCreate(const GUI::IWindowCreateEvent& event) {
    if (!GUI::CWidgetEventsTarget::OnCreate(event))
        return false;
    SetCloseOnEscape(true);
    StopListening(); // a second creation listens once
    SetTitle(GetObjectName());
    PrepareContent();
    GUI::IWidget* content = GetContentWidget();
    if (content == nullptr)
        return false;
    GUI::Widgets::CTextEditBoxBase& box = GetEditBox();
    box.SetSize({kEditBoxWidth, kEditBoxHeight});
    box.Create(*content);
    // Formatting comes before SelectAll, so that the selection covers the final text and the first
    // key typed replaces it.
    FormatEditBox();
    box.SelectAll();
    LayOut(*content, CreateLabel(*content));
    box.SetFocus(true);
    // The box already has the focus here, so the next focus change is a loss and Close needs no
    // check of its own.
    box.GetFocusChangedEvent().AddListener(&m_closeCommand);
    box.GetReturnEvent().AddListener(&m_closeCommand);
    GetFocusChangedEvent().AddListener(&m_closeIfUnfocusedCommand);
    return true;
}

void CGUISysFineEditDialogBase::LayOut(GUI::IWidget& content, GUI::IWidget* label) {
    // On a second creation this assignment deletes the earlier row.
    m_row = std::make_unique<GUI::CWidgetLayoutCell>(&content, kContentMargin, kContentMargin, kContentSpacing,
                                                     Layout::kHorizontal);
    m_row->SetAutoWidth(true);
    m_row->SetAutoHeight(true);
    m_row->AddCell(new GUI::CWidgetLayoutCell(&GetEditBox(), 0, 0, 0, Layout::kHorizontal), Layout::CLayoutOptions(),
                   true);
    if (label != nullptr)
        m_row->AddCell(new GUI::CWidgetLayoutCell(label, 0, 0, 0, Layout::kHorizontal), Layout::CLayoutOptions(), true);
    // Enabled last, once the row holds all its cells.
    m_row->SetLayoutEnabled(true);
}

void CGUISysFineEditDialogBase::Close() { PostDestroy(); }

void CGUISysFineEditDialogBase::CloseIfUnfocused() {
    // The event reports a change in either direction, so gaining the focus must not close the
    // dialog.
    if (!HasFocus())
        PostDestroy();
}

void CGUISysFineEditDialogBase::PostDestroy() {
    // A new command for each request, because it has to outlive this call until the invoker runs
    // or drops it.
    GetThreadInvoker().InvokeAsync(
        new Core::TCommand<CGUISysFineEditDialogBase>(this, &CGUISysFineEditDialogBase::DestroyNativeWindow), true);
}

} // namespace Orvik::DataModel::GUIWidgets
