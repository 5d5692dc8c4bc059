// The common part of the small pop-up windows in which the user types a new value for what a skin
// widget controls: a tool window holding one edit box (and, for a param, its unit beside it) that
// closes itself when the user is done.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/GUI/ForwardingTargets.h"
#include "Orvik/GUI/WidgetLayoutCells.h"
#include "Orvik/GUI/Widgets/TextEditBox.h"
#include "Orvik/GUI/Window.h"

#include <memory>

namespace Orvik::DataModel::GUIWidgets {

// The window is its own events target. Its creation puts the edit box (and the label a derived
// dialog adds) in a row in the window's content widget, gives the box the focus and only then
// starts listening, so that the dialog closes:
// - on Return in the box (the box has written its text by then) and when the box loses the focus
//   (the box writes its text on losing it), through Close;
// - when the window itself loses the focus (a click into another window), through CloseIfUnfocused;
// - on Escape (the window's own close on Escape).
// Both closings destroy the native window from a posted command, after the message that caused
// them has been handled: the box raises its events from inside its own message handling, which
// must not run on a destroyed window. The posted command belongs to the window's own invoker,
// which drops it unrun when the window or the dialog goes first. The dialog object stays until its
// opener deletes it; a closed dialog is not shown again.
class CGUISysFineEditDialogBase : public GUI::CWindow, public GUI::CWidgetEventsTarget {
public:
    CGUISysFineEditDialogBase(const CGUISysFineEditDialogBase&) = delete;
    CGUISysFineEditDialogBase& operator=(const CGUISysFineEditDialogBase&) = delete;

    // A tool frame window: no task-bar entry.
    bool CreateNativeWindow(HWND owner) override { return CreateToolFrameWindow(owner); }
    GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
    // False, and no child made, when the window has no content widget.
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;

    // Destroys the native window once the current message has been handled.
    void Close();
    // As Close, when the window no longer has the focus; nothing while it has it.
    void CloseIfUnfocused();

    // The edit box the user types into.
    virtual GUI::Widgets::CTextEditBoxBase& GetEditBox() = 0;

protected:
    CGUISysFineEditDialogBase();
    ~CGUISysFineEditDialogBase() override = default;

    // Takes the closing commands off the edit box and the window and drops the layout cells: every
    // derived destructor calls it first, while its edit box and label still exist.
    void ReleaseContent();

    // The window title: the name of the edited object.
    virtual const char* GetObjectName() = 0;
    // Runs before the content is built.
    virtual void PrepareContent() {}
    // Runs once the edit box exists, before its text is selected.
    virtual void FormatEditBox() {}
    // Creates what stands right of the edit box in the content widget; null for nothing.
    virtual GUI::IWidget* CreateLabel(GUI::IWidget& content) {
        static_cast<void>(content);
        return nullptr;
    }

private:
    // Lays the edit box and the label out in a row that the content widget takes the size of.
    void LayOut(GUI::IWidget& content, GUI::IWidget* label);
    void StopListening();
    void PostDestroy();
    void DestroyNativeWindow() { DestroyHandle(); }

    std::unique_ptr<GUI::CWidgetLayoutCell> m_row;
    Core::TCommand<CGUISysFineEditDialogBase> m_closeCommand{this, &CGUISysFineEditDialogBase::Close};
    Core::TCommand<CGUISysFineEditDialogBase> m_closeIfUnfocusedCommand{this,
                                                                        &CGUISysFineEditDialogBase::CloseIfUnfocused};
};

} // namespace Orvik::DataModel::GUIWidgets
