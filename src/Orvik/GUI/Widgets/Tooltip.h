// Tooltips: a platform "tooltips_class32" control with one tool that covers its owner's window, whose
// text follows a text value. The owner is a native widget or a light widget (the tool then covers
// the light widget's host window and follows the light widget's own mouse events). The skin's
// TOOLTIP and PARAM_TOOLTIP elements build on the base with a string's or a param's text; CTooltip
// holds a text of its own.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Value.h"
#include "Orvik/DataModel/CaptureText.h"
#include "Orvik/GUI/ForwardingTargets.h"
#include "Orvik/GUI/Widget.h"
#include "Orvik/Graphics/Color.h"
#include "Orvik/Serialization/Holder.h"

#include <optional>

namespace Orvik::Graphics {
class IFont;
}

namespace Orvik::GUI::Widgets {

// The tip styles of CTooltipBase.
inline constexpr int kRectangleTipStyle = 0;
inline constexpr int kBalloonTipStyle = 1;

// The tip shows after the initial delay of a hover over the owner and hides after the show time;
// a mouse press on the owner hides it (with show-on-click it keeps the tip up, or brings it), a
// release arms it again, and leaving the owner re-arms it for the next hover.
//
// Delays and colours given while the control has a window go to it at once and are not kept. Given
// before there is one (the skin reader sets them before the widget tree creates the window), the
// last value of each is kept and sent when the window is made, after its maximum width; then it is
// forgotten, as a value given to a window is.
//
// A native owner of the toolkit may be deleted before the tooltip (its window takes the tip's
// window along only when it is the top-level one): the tooltip then lets go of it at once. A light
// owner gives no such notice: its tooltip goes, or loses its window, before it does.
class CTooltipBase : public CWidget, public CWidgetEventsTarget {
public:
    // The text is not owned and must outlive the tooltip. Tip style kBalloonTipStyle is a balloon,
    // any other value a rectangle. No window yet; the font is a copy of the default GUI font.
    CTooltipBase(Core::TIConstValue<const char*>* text, int tipStyle);
    ~CTooltipBase() override;

    // Makes the control (owned by the owner's window) and attaches it to a native owner: the owner
    // becomes mouse-sensitive and its mouse messages drive the tip. False without a window.
    bool Create(IWidget& owner) override;
    // The same for a light owner, over its host window; false when it has no host.
    bool CreateInLightWidget(ILightWidget& lightOwner) override;

    IWidgetEventsTarget& GetEventsTarget() override { return *this; }
    // The control's window goes: the owner's events are let go.
    void OnDestroy(const IEvent& event) override;

    // TTM_SETDELAYTIME for the initial and the reshow delay. The control reads the milliseconds as
    // a 16-bit value (a negative one restores its default).
    void SetInitialDelay(int milliseconds);
    // TTM_SETDELAYTIME for the time the tip stays.
    void SetShowTime(int milliseconds);
    void SetBackgroundColor(const Graphics::CColor& color);
    void SetTextColor(const Graphics::CColor& color);
    void SetShowOnClick(bool showOnClick) { m_showOnClick = showOnClick; }
    // Keeps a copy (the font may be the one GetFont gave), given to the window and to every window
    // the tooltip makes from now on.
    void SetFont(const Graphics::IFont& font);
    // The window's font (the kept copy, or a font made over the window's handle, which it then
    // keeps); the kept font while there is no window. Owned by the tooltip.
    Graphics::IFont* GetFont();
    // The owner's widget while the control still has its tool; else null.
    IWidget* GetOwner();

protected:
    // Destroys a previous window, then makes a hidden control owned by the owner widget with its one
    // tool, the text and the maximum width; false when no window could be made.
    bool CreateTooltipWindow(IWidget& ownerWidget);
    // The tool's text := the text's current value.
    void UpdateText();
    // A message the owner handled: mouse moves are relayed, presses and releases (de)activate.
    void OnOwnerEvent(const IEvent& event);
    // A light owner has no WM_MOUSELEAVE of its own: losing the mouse re-arms the tip instead.
    void OnOwnerMouseOverChanged();

private:
    // OnOwnerEvent's handlers, one per message of the owner (its table).
    void OnOwnerWmMouseMove();
    // WM_LBUTTONDOWN, WM_RBUTTONDOWN and WM_MBUTTONDOWN: shown at once when asked, else hidden.
    void OnOwnerButtonDown();
    // WM_LBUTTONUP, WM_RBUTTONUP and WM_MBUTTONUP.
    void OnOwnerButtonUp();
    void OnOwnerWmMouseLeave();

    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const;
    void Activate(bool active) const;
    // Hidden, and ready to show again on the next hover.
    void Rearm() const;
    void RelayMouseMove() const;
    bool HasTool() const;
    void SendDelay(WPARAM which, int milliseconds) const;
    void ApplyPendingSettings();
    void ReleaseOwnerConnections();
    void DeleteOwnerConnections();
    void AttachOwner(IWidgetBase& owner, ILightWidget* lightOwner);

    Core::TIArgCommand<const IEvent&>* m_ownerEventConnection = nullptr; // owned
    Core::ICommand* m_mouseOverConnection = nullptr;                     // owned
    Core::ICommand* m_ownerDeletedConnection = nullptr;                  // owned
    CWidgetRoot* m_ownerRoot = nullptr; // a native owner of the toolkit, whose deletion is announced
    HWND m_ownerHandle = nullptr;
    Core::TIConstValue<const char*>* m_text; // not owned
    int m_tipStyle;
    bool m_showOnClick = false;
    Graphics::IFont* m_font; // owned
    bool m_fontSet = false;
    IWidgetBase* m_owner = nullptr;       // not owned
    ILightWidget* m_lightOwner = nullptr; // not owned
    Core::TCommand<CTooltipBase> m_textCommand;
    // Settings given before the window existed.
    std::optional<int> m_pendingInitialDelay;
    std::optional<int> m_pendingShowTime;
    std::optional<COLORREF> m_pendingBackground;
    std::optional<COLORREF> m_pendingTextColor;
};

// A tooltip with a text of its own, changed through GetText.
class CTooltip : private Serialization::THolder<DataModel::CCaptureText>, public CTooltipBase {
public:
    explicit CTooltip(int tipStyle);

    DataModel::CCaptureText& GetText() { return m_held; }
};

} // namespace Orvik::GUI::Widgets
