// The scrollable pane: a native child window that shows one content widget at its top-left corner
// and scrolls it with the window's own scroll bars, the arrow and page keys and the mouse wheel.
// The scroll ranges follow the content's size and the pane's client size.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/GUI/ForwardingTargets.h"
#include "Orvik/GUI/Widget.h"
#include "Orvik/Graphics/ColorDrawer.h"

namespace Orvik::GUI::Widgets {

class CScrollablePane : public CWidget {
public:
    // Steps of one pixel, no content, a background of the window colour.
    CScrollablePane();
    // Lets go of the content first. A derived class whose member is the content calls
    // SetContent(nullptr) in its own destructor, before that member dies.
    ~CScrollablePane() override;

    // A child window of the module's single-click class that clips its children.
    bool Create(IWidget& parent) override;

    // The pane does not own its content. The new content is moved into the pane at (0, 0) and
    // followed through its size-changed event; the scroll positions stay where they are.
    void SetContent(IWidget* content);
    IWidget* GetContent() const { return m_content.GetObject(); }

    // Pixels per line of the arrow keys and of the scroll bars' line requests.
    void SetHorizontalStep(int step) { m_horizontalStep = step; }
    void SetVerticalStep(int step) { m_verticalStep = step; }

    // Add the scroll bar's bit to the window style; nothing without a window.
    void EnableHorizontalScrollBar();
    void EnableVerticalScrollBar();
    bool HasHorizontalScrollBar() const;
    bool HasVerticalScrollBar() const;

    // By lines of the axis' step; the platform keeps the position inside the range, and the
    // client area (with the content's window) moves only when the position changed.
    void ScrollHorizontally(int lines);
    void ScrollVertically(int lines);
    // One page (the vertical bar's page size) down or up.
    void ScrollPage(bool down);

    // Sets both ranges (0 to the content's size, a page of the client size) when the content's
    // size differs from the one last applied; the content's size-changed event runs it.
    void UpdateScrollBars();

    Graphics::I2DGraphics* GetGraphics() override { return &m_background; }
    IMouseTarget& GetMouseTarget() override { return m_paneMouseTarget; }
    IKeyboardTarget& GetKeyboardTarget() override { return m_paneKeyboardTarget; }

    void HandleNativeEvent(INativeEvent& event) override;

private:
    // The wheel scrolls with a vertical scroll bar; everything else goes to the widget's native
    // mouse target.
    class CPaneMouseTarget : public CMouseTarget {
    public:
        CPaneMouseTarget(CScrollablePane& pane, IMouseTarget& next) : CMouseTarget(&next), m_pane(&pane) {}
        void OnMouseWheel(const IMouseWheelEvent& event) override;

    private:
        CScrollablePane* m_pane; // not owned
    };

    // The arrow and page keys scroll along an axis that has its scroll bar; other keys go to the
    // widget's native keyboard target.
    class CPaneKeyboardTarget : public CKeyboardTarget {
    public:
        CPaneKeyboardTarget(CScrollablePane& pane, IKeyboardTarget& next) : CKeyboardTarget(&next), m_pane(&pane) {}
        void OnKeyDown(const IKeyEvent& event) override;
        bool WantsKey(const IKeyEvent& event) override;

    private:
        CScrollablePane* m_pane; // not owned
    };

    // The dispatcher's handlers, one per message (HandleNativeEvent's table).
    void OnWmSize(INativeEvent& event);
    void OnWmVScroll(INativeEvent& event);
    void OnWmHScroll(INativeEvent& event);
    // Both bars' ranges from the stored content size, with the given client size as pages.
    void SetRanges(const Core::C2DSize& client);
    // Moves the bar's position by a number of pixels.
    void ScrollBy(int bar, long long pixels);
    // Handles one scroll-bar request of WM_VSCROLL or WM_HSCROLL.
    void HandleScrollRequest(int bar, int request);
    // Sets one bar's range and page, keeping the content in line with a position the platform moved.
    void SetRange(int bar, int maximum, int page);
    // Sets the bar's position and moves the client area by the change.
    void ScrollTo(int bar, int oldPosition, long long position);
    // Moves the client area (and the content's window) by the change of the bar's position from the
    // old one; nothing when it did not change.
    void FollowPosition(int bar, int oldPosition);

    CPaneMouseTarget m_paneMouseTarget;
    CPaneKeyboardTarget m_paneKeyboardTarget;
    Graphics::CColorDrawer m_background;
    Core::C2DSize m_contentSize;
    int m_horizontalStep = 1;
    int m_verticalStep = 1;
    Core::TOwnership<IWidget> m_content;
    Core::TCommand<CScrollablePane> m_updateCommand;
};

} // namespace Orvik::GUI::Widgets
