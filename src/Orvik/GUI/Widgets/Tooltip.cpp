// The tooltip control, its one tool over the owner, and how the owner's mouse drives it.
#include "Orvik/GUI/Widgets/Tooltip.h"

#include "Orvik/GUI/LightWidgetInterfaces.h"
#include "Orvik/GUI/MessageHandlers.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/Graphics/Font.h"
#include "Orvik/Graphics/FontManager.h"

namespace Orvik::GUI::Widgets {

namespace {

// TTS_ALWAYSTIP | TTS_NOPREFIX: tips also while the owner's window is inactive, '&' shown as is.
constexpr DWORD kRectangularTipStyle = TTS_ALWAYSTIP | TTS_NOPREFIX;

// The tool is the whole owner window (TTF_IDISHWND); the tip lets the mouse through to it.
constexpr UINT kToolFlags = TTF_IDISHWND | TTF_TRANSPARENT;

// Only the placeholder of the tool's creation: the text's value replaces it at once.
constexpr char kPlaceholderText[] = "No text";

// Wide enough for any tip; a width at all makes the control wrap several lines.
constexpr LPARAM kMaximumTipWidth = 4096;

// The control knows a tool by its hwnd and uId together, so each message about the tool must carry
// the same pair. Creation and text updates both build it here for that reason.
TOOLINFOA MakeToolInfo(HWND owner, const char* text) {
    TOOLINFOA tool{};
    tool.cbSize = sizeof(TOOLINFOA);
    tool.uFlags = kToolFlags;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(owner);
    tool.lpszText = const_cast<char*>(text); // read only by the control
    return tool;
}

} // namespace

// The qualified call takes the widget's own target rather than the override that returns this
// object, which would make the target forward to itself. Text changes are heard from now on.
// Without a window UpdateText has no effect, and the window reads the current value when it is
// made.
CTooltipBase::CTooltipBase(Core::TIConstValue<const char*>* text, int tipStyle)
    : CWidgetEventsTarget(CWidget::GetEventsTarget()), m_text(text), m_tipStyle(tipStyle),
      m_font(Graphics::GetDefaultFont()->CreateCopy()), m_textCommand(this, &CTooltipBase::UpdateText) {
    m_text->GetValueChangedEvent().AddListener(m_textCommand);
}

// When neither test holds, the owner may already be gone, so its events are not touched and only
// the connections on this side are deleted. The text is used last, which is why it must outlive
// the tooltip.
CTooltipBase::~CTooltipBase() {
    // An owner whose deletion is watched is alive while it is known; another one is taken for alive
    // while its window still has a widget.
    if (m_ownerRoot != nullptr || (HasTool() && FindWidget(m_ownerHandle) != nullptr))
        ReleaseOwnerConnections();
    DeleteOwnerConnections();
    delete m_font;
    m_text->GetValueChangedEvent().RemoveListener(&m_textCommand);
}

bool CTooltipBase::Create(IWidget& owner) {
    if (!CreateTooltipWindow(owner))
        return false;
    // Attached only once the window exists, so a failed creation leaves no listener on the owner.
    AttachOwner(owner, nullptr);
    // Only a CWidgetRoot announces its deletion here. For another native owner the destructor has
    // to look the widget up by its handle instead.
    if (auto* root = dynamic_cast<CWidgetRoot*>(&owner)) {
        m_ownerRoot = root;
        m_ownerDeletedConnection = new Core::TCommand<CTooltipBase>(this, &CTooltipBase::ReleaseOwnerConnections);
        root->GetDeletedEvent().AddListener(m_ownerDeletedConnection);
    }
    return true;
}

bool CTooltipBase::CreateInLightWidget(ILightWidget& lightOwner) {
    IWidget* host = lightOwner.GetHostWidget();
    if (host == nullptr || !CreateTooltipWindow(*host))
        return false;
    // Two objects play the owner: the tool lies over the host's window, while the events that
    // drive the tip come from the light widget.
    AttachOwner(lightOwner, &lightOwner);
    return true;
}

// Event listeners go in before the owner is made mouse-sensitive. m_owner is what
// ReleaseOwnerConnections later uses to find the events again, so it must name the very object
// listened to.
void CTooltipBase::AttachOwner(IWidgetBase& owner, ILightWidget* lightOwner) {
    m_ownerEventConnection = new Core::TArgCommand<CTooltipBase, const IEvent&>(this, &CTooltipBase::OnOwnerEvent);
    owner.GetEventReceivedEvent().AddListener(m_ownerEventConnection);
    if (lightOwner != nullptr) {
        m_mouseOverConnection = new Core::TCommand<CTooltipBase>(this, &CTooltipBase::OnOwnerMouseOverChanged);
        owner.GetMouseOverChangedEvent().AddListener(m_mouseOverConnection);
    }
    m_owner = &owner;
    m_lightOwner = lightOwner;
    owner.SetMouseSensitive(true);
}

// The order matters: m_ownerHandle must be set before the tool is added and before UpdateText,
// which finds the tool by it. Settings kept from earlier come last, when m_window is set and the
// setters send instead of storing.
bool CTooltipBase::CreateTooltipWindow(IWidget& ownerWidget) {
    DestroyHandle();
    Show(false);
    InitCommonControls();
    const DWORD style = m_tipStyle == kBalloonTipStyle ? kRectangularTipStyle | TTS_BALLOON : kRectangularTipStyle;
    if (!CreateControlWindow(0, "tooltips_class32", nullptr, style, &ownerWidget))
        return false;
    // Without an earlier SetFont the control keeps the font it chose itself, and m_font is not
    // sent.
    if (m_fontSet)
        Send(WM_SETFONT, reinterpret_cast<WPARAM>(m_font->GetHandle()), FALSE);
    m_ownerHandle = ownerWidget.GetHandle();
    TOOLINFOA tool = MakeToolInfo(m_ownerHandle, kPlaceholderText);
    Send(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    UpdateText();
    Send(TTM_SETMAXTIPWIDTH, 0, kMaximumTipWidth);
    ApplyPendingSettings();
    return true;
}

// Must run with a window: the two delay setters would otherwise store their values again, and the
// resets below would then lose them. Colours are kept as COLORREF already, so they are sent
// directly.
void CTooltipBase::ApplyPendingSettings() {
    if (m_pendingInitialDelay)
        SetInitialDelay(*m_pendingInitialDelay);
    if (m_pendingShowTime)
        SetShowTime(*m_pendingShowTime);
    if (m_pendingBackground)
        Send(TTM_SETTIPBKCOLOR, *m_pendingBackground, 0);
    if (m_pendingTextColor)
        Send(TTM_SETTIPTEXTCOLOR, *m_pendingTextColor, 0);
    m_pendingInitialDelay.reset();
    m_pendingShowTime.reset();
    m_pendingBackground.reset();
    m_pendingTextColor.reset();
}

void CTooltipBase::UpdateText() {
    TOOLINFOA tool = MakeToolInfo(m_ownerHandle, m_text->GetValue());
    Send(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

// Events without a native message are ignored, and so is a message with no row in the table, such
// as the 0 of an event made without a message.
void CTooltipBase::OnOwnerEvent(const IEvent& event) {
    const INativeEvent* native = event.GetNativeEvent();
    if (native == nullptr)
        return;
    // clang-format off
    static constexpr TMessageHandler<void (CTooltipBase::*)()> kOwnerHandlers[] = {
        {WM_MOUSEMOVE, &CTooltipBase::OnOwnerWmMouseMove},
        {WM_LBUTTONDOWN, &CTooltipBase::OnOwnerButtonDown},
        {WM_RBUTTONDOWN, &CTooltipBase::OnOwnerButtonDown},
        {WM_MBUTTONDOWN, &CTooltipBase::OnOwnerButtonDown},
        {WM_LBUTTONUP, &CTooltipBase::OnOwnerButtonUp},
        {WM_RBUTTONUP, &CTooltipBase::OnOwnerButtonUp},
        {WM_MBUTTONUP, &CTooltipBase::OnOwnerButtonUp},
        {WM_MOUSELEAVE, &CTooltipBase::OnOwnerWmMouseLeave},
    };
    // clang-format on
    CallMessageHandler(kOwnerHandlers, *native, *this);
}

void CTooltipBase::OnOwnerWmMouseMove() { RelayMouseMove(); }

void CTooltipBase::OnOwnerButtonDown() {
    if (m_showOnClick) {
        // Activated first, because an inactive control would not show a tip for the relayed move.
        Activate(true);
        RelayMouseMove();
    } else {
        Activate(false);
    }
}

// Undoes the deactivation of the press; without it the tip would stay silent while the mouse
// remains over the owner.
void CTooltipBase::OnOwnerButtonUp() { Activate(true); }

// Also brings back a tip that a press switched off when the release went to some other window.
void CTooltipBase::OnOwnerWmMouseLeave() { Rearm(); }

void CTooltipBase::OnOwnerMouseOverChanged() {
    // The event tells of both gaining and losing the mouse, so the current state is asked and only
    // a loss re-arms.
    if (m_lightOwner != nullptr && !m_lightOwner->IsMouseOver())
        Rearm();
}

// The owner is let go before the base target handles the event, so its later mouse messages no
// longer reach a tooltip without a window.
void CTooltipBase::OnDestroy(const IEvent& event) {
    ReleaseOwnerConnections();
    CWidgetEventsTarget::OnDestroy(event);
}

// Reached from the destructor, from OnDestroy and from the owner's deleted event, in no fixed
// order. The pointers are nulled at the end, so a second call finds no owner and does nothing.
void CTooltipBase::ReleaseOwnerConnections() {
    if (m_owner != nullptr) {
        m_owner->GetEventReceivedEvent().ReleaseListener(m_ownerEventConnection, true);
        m_owner->GetMouseOverChangedEvent().ReleaseListener(m_mouseOverConnection, true);
    }
    // May run from the deleted event itself, which survives its listener going.
    if (m_ownerRoot != nullptr)
        m_ownerRoot->GetDeletedEvent().ReleaseListener(m_ownerDeletedConnection, true);
    m_owner = nullptr;
    m_lightOwner = nullptr;
    m_ownerRoot = nullptr;
}

// Deleting null does nothing, so connections that were never made, such as the mouse-over one of a
// native owner, need no test.
void CTooltipBase::DeleteOwnerConnections() {
    delete m_ownerEventConnection;
    delete m_mouseOverConnection;
    delete m_ownerDeletedConnection;
    m_ownerEventConnection = nullptr;
    m_mouseOverConnection = nullptr;
    m_ownerDeletedConnection = nullptr;
}

void CTooltipBase::SetInitialDelay(int milliseconds) {
    if (m_window == nullptr) {
        m_pendingInitialDelay = milliseconds;
        return;
    }
    SendDelay(TTDT_INITIAL, milliseconds);
    SendDelay(TTDT_RESHOW, milliseconds);
}

void CTooltipBase::SetShowTime(int milliseconds) {
    if (m_window == nullptr) {
        m_pendingShowTime = milliseconds;
        return;
    }
    SendDelay(TTDT_AUTOPOP, milliseconds);
}

void CTooltipBase::SetBackgroundColor(const Graphics::CColor& color) {
    if (m_window == nullptr)
        m_pendingBackground = color.ToColorRef();
    else
        Send(TTM_SETTIPBKCOLOR, color.ToColorRef(), 0);
}

void CTooltipBase::SetTextColor(const Graphics::CColor& color) {
    if (m_window == nullptr)
        m_pendingTextColor = color.ToColorRef();
    else
        Send(TTM_SETTIPTEXTCOLOR, color.ToColorRef(), 0);
}

void CTooltipBase::SetFont(const Graphics::IFont& font) {
    m_fontSet = true;
    // Copied before the kept font goes: the font given may be that very one.
    Graphics::IFont* copy = font.CreateCopy();
    // The window gets the new handle before the old font is deleted, so it is not left with the
    // handle of a font that is gone. Without a window nothing is sent, and m_fontSet makes the
    // next creation do it.
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(copy->GetHandle()), FALSE);
    delete m_font;
    m_font = copy;
}

// A differing window font replaces m_font, so a pointer from an earlier call is no longer valid
// after this or after SetFont.
Graphics::IFont* CTooltipBase::GetFont() {
    const auto windowFont = reinterpret_cast<HFONT>(Send(WM_GETFONT, 0, 0));
    if (windowFont == nullptr || windowFont == m_font->GetHandle())
        return m_font;
    delete m_font;
    m_font = new Graphics::CFont(windowFont);
    return m_font;
}

IWidget* CTooltipBase::GetOwner() { return HasTool() ? WidgetFromHandle(m_ownerHandle) : nullptr; }

// The 0 returned without a window is relied on: HasTool reads it as no tool, GetFont as no window
// font.
LRESULT CTooltipBase::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return m_window != nullptr ? SendMessageA(m_window, message, wParam, lParam) : 0;
}

void CTooltipBase::Activate(bool active) const { Send(TTM_ACTIVATE, active ? 1 : 0, 0); }

void CTooltipBase::Rearm() const {
    Activate(false);
    Activate(true);
}

// The move names the window the tool covers, which for a light owner is its host's; the control
// matches the tool by that handle.
void CTooltipBase::RelayMouseMove() const {
    MSG move{};
    move.hwnd = m_ownerHandle;
    move.message = WM_MOUSEMOVE;
    Send(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
}

bool CTooltipBase::HasTool() const { return Send(TTM_GETTOOLCOUNT, 0, 0) != 0; }

void CTooltipBase::SendDelay(WPARAM which, int milliseconds) const {
    // Cut to 16 bits: 70000 becomes 70000 - 65536 = 4464 milliseconds.
    Send(TTM_SETDELAYTIME, which, static_cast<LPARAM>(static_cast<WORD>(milliseconds)));
}

// The holder is the first base, so the text exists before CTooltipBase adds its listener to it and
// is still there when that base's destructor removes it.
CTooltip::CTooltip(int tipStyle) : CTooltipBase(&m_held, tipStyle) {}

} // namespace Orvik::GUI::Widgets
