// The state and interface operations of the toolkit's top-level windows.
#include "Orvik/GUI/WindowRoot.h"

#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/GUI/WidgetRoot.h"
#include "Orvik/GUI/WindowHelpers.h"
#include "Orvik/System/ThreadInvoker.h"

namespace Orvik::GUI {

namespace {

// Holds the state of a top-level window, such as size, position, title and opacity, so that it can
// be set before a native window exists. While m_window is null the setters of that state only
// record values; once it is set they also act on the window, and getters such as GetSize refresh
// the record from it. Enabling and showing go through the thread invoker. A content widget's size
// changes drive the window's size through FitToContent.
typedef Core::TArgCommandWrapper<Core::TArgCommand<CWindowRoot, bool>> CWindowFlagCommand;

// SWP_NOSIZE... for a size change: SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER.
constexpr UINT kResizeFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

} // namespace

CWindowRoot::CWindowRoot()
    : m_fitToContentCommand(this, &CWindowRoot::FitToContent),
      m_contentDeletedCommand(this, &CWindowRoot::OnContentDeleted) {}

CWindowRoot::~CWindowRoot() {
    // Listeners hear of the deletion while the content is still linked. The content's listeners
    // must come off here, since a widget not owned by the window can outlive the commands, which
    // are members.
    m_deletedEvent.Notify();
    m_window = nullptr;
    ReleaseContent();
    m_defaultButtons.Clear();
}

void CWindowRoot::ReleaseContent() {
    IWidget* content = m_content.GetObject();
    if (content == nullptr)
        return;
    content->GetSizeChangedEvent().RemoveListener(&m_fitToContentCommand);
    if (auto* root = dynamic_cast<CWidgetRoot*>(content))
        root->GetDeletedEvent().RemoveListener(&m_contentDeletedCommand);
}

void CWindowRoot::OnContentDeleted() {
    // Its events die with it: nothing to take off.
    m_content.SetOwnership(Core::TOwnership<IWidget>::kNotOwned);
    // Ownership was given up just above so that replacing the pointer cannot delete a widget whose
    // deletion is already under way.
    m_content.SetObject(nullptr, Core::TOwnership<IWidget>::kNotOwned);
}

void CWindowRoot::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // The flag and the event do not wait for the native call, which the invoker may run later, so
    // both can be ahead of the window.
    if (m_window != nullptr)
        GetThreadInvoker().InvokeAsync(new CWindowFlagCommand(this, &CWindowRoot::ApplyEnabled, enabled), true);
    m_enabledChangedEvent.Notify();
}

void CWindowRoot::ApplyEnabled(bool enabled) { EnableWindowHandle(m_window, enabled); }

void CWindowRoot::Show(bool show) {
    if (show == m_shown)
        return;
    m_shown = show;
    if (m_window != nullptr)
        GetThreadInvoker().InvokeAsync(new CWindowFlagCommand(this, &CWindowRoot::ApplyShown, show), true);
    m_visibilityChangedEvent.Notify();
}

void CWindowRoot::ApplyShown(bool show) { ShowWindowHandle(m_window, show); }

Core::C2DSize CWindowRoot::GetSize() const {
    if (m_window != nullptr)
        m_geometry.SetSize(GetWindowRectangleSize(m_window));
    return m_geometry.GetSize();
}

void CWindowRoot::SetSize(const Core::C2DSize& size) {
    // GetSize overwrites the stored geometry with the window's own size, so the comparison has to
    // come before the new size is stored.
    const bool differs = m_window != nullptr && GetSize() != size;
    m_geometry.SetSize(size);
    if (differs)
        SetWindowPos(m_window, nullptr, 0, 0, size.width, size.height, kResizeFlags);
}

HWND CWindowRoot::GetOwnerWindow() { return GetOwnerHandle(m_window); }

bool CWindowRoot::IsVisible() { return IsWindowHandleVisible(m_window); }

void CWindowRoot::SetPosition(const Core::C2DPoint& position) {
    const bool differs = m_window != nullptr && GetPosition() != position;
    m_geometry.SetPosition(position);
    if (differs)
        MoveWindowTo(m_window, position);
}

void CWindowRoot::Move(const Core::C2DPoint& delta) {
    if (m_window != nullptr) {
        OffsetWindow(m_window, delta);
        return;
    }
    Core::C2DPoint position = m_geometry.GetPosition();
    position += delta;
    m_geometry.SetPosition(position);
}

Core::C2DPoint CWindowRoot::GetPosition() {
    if (m_window != nullptr)
        m_geometry.SetPosition(GetWindowScreenPosition(m_window));
    return m_geometry.GetPosition();
}

void CWindowRoot::BringToFront() { BringWindowHandleToTop(m_window); }

bool CWindowRoot::IsTransparent() { return (GetWindowLongA(m_window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

// Giving up the focus acts only when this window has it, so another window's focus is not taken
// away.
void CWindowRoot::SetFocus(bool focus) {
    if (focus)
        SetFocusToWindow(m_window); // without a window the thread's windows lose the focus
    else if (HasFocus())
        SetFocusToWindow(nullptr);
}

bool CWindowRoot::HasFocus() const { return HasWindowFocus(m_window); }

void CWindowRoot::SetOpacity(float opacity) {
    // The negated test also catches NaN, which becomes 0; left as it is, NaN would never equal
    // m_opacity.
    if (opacity > 1.0F)
        opacity = 1.0F;
    else if (!(opacity >= 0.0F))
        opacity = 0.0F;
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    if (m_window != nullptr)
        SetLayeredOpacity(m_window, opacity);
    m_opacityChangedEvent.Notify();
}

void CWindowRoot::DestroyHandle() { DestroyWindowHandle(m_window); }

Core::C2DSize CWindowRoot::GetClientSize() {
    return m_window != nullptr ? GetWindowClientSize(m_window) : m_geometry.GetSize();
}

Core::C2DRectangle CWindowRoot::GetClientRectangle() {
    return m_window != nullptr ? GetClientRectangleInWindow(m_window) : Core::C2DRectangle();
}

void CWindowRoot::MakeTopMost() { MakeWindowHandleTopMost(m_window); }

void CWindowRoot::SetTitle(const char* title) {
    m_title = title;
    SetWindowTextIfAny(m_window, m_title.GetText());
}

const char* CWindowRoot::GetTitle() {
    if (m_window != nullptr)
        GetWindowTextString(m_window, m_title);
    // The pointer leads into m_title, so a later SetTitle or GetTitle can make it stale.
    return m_title.GetText();
}

IWidget* CWindowRoot::GetContentWidget() {
    if (IWidget* content = m_content.GetObject())
        return content;
    return WidgetFromHandle(m_window);
}

void CWindowRoot::SetContentWidget(IWidget* widget, bool owned) {
    // The old widget's listeners come off while m_content still points to it.
    ReleaseContent();
    m_content.SetObject(widget, owned ? Core::TOwnership<IWidget>::kOwned : Core::TOwnership<IWidget>::kNotOwned);
    if (widget == nullptr)
        return;
    if (m_window != nullptr)
        ::SetParent(widget->GetHandle(), m_window);
    widget->GetSizeChangedEvent().AddListener(&m_fitToContentCommand);
    if (auto* root = dynamic_cast<CWidgetRoot*>(widget))
        root->GetDeletedEvent().AddListener(&m_contentDeletedCommand);
}

void CWindowRoot::FitToContent() {
    IWidget* content = GetContentWidget();
    if (content == nullptr)
        return;
    const Core::C2DSize size = GetSize();
    const Core::C2DSize contentSize = content->GetSize();
    const Core::C2DSize clientSize = GetClientSize();
    // Window size minus client size is the frame, and the content is added to it: a 316 x 239
    // window with a 300 x 200 client area and 400 x 250 content becomes 416 x 289. Once the two
    // match, SetSize sees no difference and leaves the window alone.
    SetSize({size.width + contentSize.width - clientSize.width, size.height + contentSize.height - clientSize.height});
}

} // namespace Orvik::GUI
