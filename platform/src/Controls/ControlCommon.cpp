// The controls' shared handling: the table of control states, the messages every control answers
// alike, notifications to the parent and the painting helpers of the stand-in's look.
#include "ControlCommon.h"

#include "Gdi/GdiObjects.h"
#include "Gdi/WindowDc.h"
#include "Windows/WindowManager.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace Platform::Internal {

namespace {

// Connects window handles with control state and gives the controls their common behaviour.
// ControlProcedure looks the state up for each message, and what a control leaves unanswered comes
// to CommonControlMessage, which stores the state on WM_NCCREATE, removes it on WM_NCDESTROY and
// runs the painter between SaveDC and RestoreDC. The mutex guards the map alone, not the states in
// it. Notifications and parent painting copy what they need under the window lock and send their
// messages after leaving it.
struct SControlTable {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<CControlState>> states;
};

SControlTable& ControlTable() {
    // Never destroyed: windows may be destroyed while the process exits.
    static auto* table = new SControlTable;
    return *table;
}

// A null state removes the entry; any other replaces what the handle had.
void StoreControlState(HWND window, std::shared_ptr<CControlState> state) {
    SControlTable& table = ControlTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (state == nullptr)
        table.states.erase(reinterpret_cast<std::uintptr_t>(window));
    else
        table.states[reinterpret_cast<std::uintptr_t>(window)] = std::move(state);
}

// The control's parent and id, read together.
std::pair<HWND, LONG_PTR> ParentAndId(HWND control) {
    // Held only for this read, so SendCommand and SendNotify call the parent without it.
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(control);
    return record == nullptr ? std::pair<HWND, LONG_PTR>(nullptr, 0) : std::pair(record->parent, record->id);
}

} // namespace

// The caller's shared pointer keeps the state alive after WM_NCDESTROY drops the table's own. A
// control destroyed by its parent's notification handler can therefore finish the method it was
// in.
std::shared_ptr<CControlState> FindControlState(HWND window) {
    SControlTable& table = ControlTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.states.find(reinterpret_cast<std::uintptr_t>(window));
    return found == table.states.end() ? nullptr : found->second;
}

const std::vector<SSystemClass>& SystemControlClasses() {
    // CS_DBLCLKS makes the second quick press arrive as WM_LBUTTONDBLCLK, so those controls must
    // handle that message beside WM_LBUTTONDOWN.
    static const std::vector<SSystemClass> classes{
        {WC_BUTTONA, ButtonProcedure, CS_DBLCLKS},
        {WC_EDITA, EditProcedure, CS_DBLCLKS},
        {WC_COMBOBOXA, ComboBoxProcedure, CS_DBLCLKS, true},
        {WC_TABCONTROLA, TabControlProcedure, CS_DBLCLKS},
        {TOOLTIPS_CLASSA, TooltipProcedure, 0},
    };
    return classes;
}

LRESULT CommonControlMessage(HWND window, std::shared_ptr<CControlState> state, UINT message, WPARAM wParam,
                             LPARAM lParam, const std::function<void(HDC, const RECT&)>& paint) {
    switch (message) {
    case WM_NCCREATE:
        if (state != nullptr)
            StoreControlState(window, state);
        // Goes on to DefWindowProcA, whose answer decides whether the creation continues.
        break;
    case WM_NCDESTROY:
        StoreControlState(window, nullptr);
        break;
    case WM_SETFONT:
        if (state != nullptr) {
            // The handle is only remembered: the control neither copies nor deletes the font, so
            // it must outlive its use here. Null brings back SYSTEM_FONT through ControlFont.
            state->font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam) != 0)
                RepaintControl(window);
        }
        return 0;
    case WM_GETFONT:
        return state == nullptr ? 0 : reinterpret_cast<LRESULT>(state->font);
    case WM_NCHITTEST: {
        const LRESULT area = DefWindowProcA(window, message, wParam, lParam);
        // Borders and other frame parts count as client area, so the mouse reaches the control as
        // client messages wherever it is hit.
        return area == HTNOWHERE ? HTNOWHERE : HTCLIENT;
    }
    case WM_ERASEBKGND:
        return 1; // the paint covers the whole client area
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        // The state is tested before `paint` is called because the function ControlProcedure
        // passes dereferences it.
        if (dc != nullptr && state != nullptr && paint) {
            RECT client;
            GetClientRect(window, &client);
            // Painters may leave fonts, colours and clipping changed, as PaintEdit does; RestoreDC
            // undoes it all.
            const int saved = SaveDC(dc);
            paint(dc, client);
            RestoreDC(dc, saved);
        }
        // BeginPaint is paired with EndPaint even when there was no state to paint.
        if (dc != nullptr)
            EndPaint(window, &ps);
        return 0;
    }
    // Same painting into a DC the sender owns: no BeginPaint, so the window's update region stays
    // as it is.
    case WM_PRINTCLIENT: {
        const auto dc = reinterpret_cast<HDC>(wParam);
        if (dc != nullptr && state != nullptr && paint) {
            RECT client;
            GetClientRect(window, &client);
            const int saved = SaveDC(dc);
            paint(dc, client);
            RestoreDC(dc, saved);
        }
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT SendCommand(HWND control, WORD code) {
    const auto [parent, id] = ParentAndId(control);
    if (parent == nullptr)
        return 0;
    // Synchronous: the parent may send messages back to the control before this returns, so
    // callers finish their state changes first. MAKEWPARAM keeps the low 16 bits of the id.
    return SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<int>(id), code), reinterpret_cast<LPARAM>(control));
}

LRESULT SendNotify(HWND control, UINT code) {
    const auto [parent, id] = ParentAndId(control);
    if (parent == nullptr)
        return 0;
    // Lives on this stack frame, so the parent may use the pointer only while it handles the
    // message.
    NMHDR header{control, static_cast<UINT_PTR>(id), code};
    return SendMessageA(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&header));
}

HGDIOBJ ControlFont(const CControlState& state) {
    return state.font != nullptr ? static_cast<HGDIOBJ>(state.font) : GetStockObject(SYSTEM_FONT);
}

void FillBox(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    // FillRect takes the brush without selecting it into the DC, so it can be deleted at once.
    DeleteObject(brush);
}

void FrameBox(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    // Right and bottom are exclusive, so the frame lies inside the rect: for 0,0 to 10,5 the
    // bottom strip is row 4 and the right strip column 9.
    const RECT sides[] = {{rect.left, rect.top, rect.right, rect.top + 1},
                          {rect.left, rect.bottom - 1, rect.right, rect.bottom},
                          {rect.left, rect.top, rect.left + 1, rect.bottom},
                          {rect.right - 1, rect.top, rect.right, rect.bottom}};
    for (const RECT& side : sides)
        FillRect(dc, &side, brush);
    DeleteObject(brush);
}

// Returns a copy, since the record may change once the lock is released.
std::string WindowText(HWND window) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    return record == nullptr ? std::string() : record->text;
}

DWORD WindowStyle(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

void PaintParentBackground(HWND control, HDC dc) {
    HWND parent = nullptr;
    RECT place{};
    {
        auto lock = LockWindows();
        CWindowRecord* record = FindLocked(control);
        if (record == nullptr || record->parent == nullptr)
            return;
        parent = record->parent;
        place = record->rect;
    }
    // The system clip is saved apart from SaveDC and put back last, after RestoreDC.
    const std::optional<CRegion> clip = GetSystemClip(dc);
    const int saved = SaveDC(dc);
    // In the control's own coordinates: a control at 30,40 to 130,60 cuts to 0,0 to 100,20.
    IntersectSystemClip(dc, RECT{0, 0, place.right - place.left, place.bottom - place.top});
    // Moves the parent's point (left, top) onto the control's (0, 0), so the parent draws in its
    // usual coordinates and the right piece lands here.
    OffsetViewportOrgEx(dc, -place.left, -place.top, nullptr);
    SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageA(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    RestoreDC(dc, saved);
    SetSystemClip(dc, clip);
}

void DrawControlText(HDC dc, const CControlState& state, const std::string& text, RECT rect, UINT format,
                     COLORREF colour) {
    const int saved = SaveDC(dc);
    SelectObject(dc, ControlFont(state));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    // The length is passed, and `rect` is the function's own copy, so a format that makes
    // DrawTextA write to it does not reach the caller.
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    RestoreDC(dc, saved);
}

SIZE MeasureControlText(HWND window, const CControlState& state, std::string_view text) {
    SIZE size{};
    HDC dc = GetDC(window);
    // The old font goes back before the DC is released. The text is passed by length, so a prefix
    // without a terminator can be measured, as the edit control does.
    HGDIOBJ previous = SelectObject(dc, ControlFont(state));
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return size;
}

// FALSE asks for no erasing, as the painter fills the whole client area.
void RepaintControl(HWND window) { InvalidateRect(window, nullptr, FALSE); }

HFONT DefaultTipFont() {
    // Created once, on the first call, and shared from then on. The negative height asks for 12
    // units of character height rather than cell height.
    static const HFONT font = [] {
        LOGFONTA description{};
        description.lfHeight = -12;
        description.lfWeight = FW_NORMAL;
        std::strcpy(description.lfFaceName, "DejaVu Sans");
        return AddStockFont(description);
    }();
    return font;
}

} // namespace Platform::Internal

void InitCommonControls() {}

// Only the structure's size is checked; which classes it asks for makes no difference.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
