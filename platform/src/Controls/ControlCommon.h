// What the native controls share: the state each control keeps for its window, the system classes
// that the window manager knows from the start, notifications to the parent and the painting
// helpers of the stand-in's look. Not part of the platform's interface.
#pragma once

#include "Platform/Win32.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Internal {

// The state of one control window, made on WM_NCCREATE and dropped on WM_NCDESTROY.
struct CControlState {
    virtual ~CControlState() = default;
    HFONT font = nullptr;
};

// The state of the window (null when it has none or another kind).
std::shared_ptr<CControlState> FindControlState(HWND window);
template <class State> std::shared_ptr<State> FindControl(HWND window) {
    return std::dynamic_pointer_cast<State>(FindControlState(window));
}

// One system class as the window manager registers it (global, in no instance).
struct SSystemClass {
    const char* name;
    WNDPROC procedure;
    UINT style;
    // The scroll-bar styles are the dropped list's, not the control's: no bar in its own frame.
    bool scrollStylesForList = false;
};
const std::vector<SSystemClass>& SystemControlClasses();
LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TooltipProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The handling every control shares: the state's life, WM_SETFONT/WM_GETFONT, WM_NCHITTEST,
// WM_PAINT and WM_PRINTCLIENT (through `paint`), else DefWindowProcA. `handle` sees each message
// first and answers it with a value.
template <class State> using ControlHandler = std::optional<LRESULT> (*)(HWND, State&, UINT, WPARAM, LPARAM);
template <class State> using ControlPainter = void (*)(HWND, State&, HDC, const RECT& client);
LRESULT CommonControlMessage(HWND window, std::shared_ptr<CControlState> state, UINT message, WPARAM wParam,
                             LPARAM lParam, const std::function<void(HDC, const RECT&)>& paint);
template <class State>
LRESULT ControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, ControlHandler<State> handle,
                         ControlPainter<State> paint) {
    std::shared_ptr<State> state = FindControl<State>(window);
    if (message == WM_NCCREATE && state == nullptr) {
        state = std::make_shared<State>();
        return CommonControlMessage(window, state, message, wParam, lParam, nullptr);
    }
    if (state != nullptr) {
        if (std::optional<LRESULT> answer = handle(window, *state, message, wParam, lParam))
            return *answer;
    }
    return CommonControlMessage(window, state, message, wParam, lParam,
                                [&](HDC dc, const RECT& client) { paint(window, *state, dc, client); });
}

// WM_COMMAND(MAKEWPARAM(id, code), control) and WM_NOTIFY(id, NMHDR*) to the control's parent; the
// parent's answer.
LRESULT SendCommand(HWND control, WORD code);
LRESULT SendNotify(HWND control, UINT code);

// Painting: the font to select (the control's, else SYSTEM_FONT), a one-pixel frame, and the
// control's window text.
HGDIOBJ ControlFont(const CControlState& state);
void FrameBox(HDC dc, const RECT& rect, COLORREF colour);
void FillBox(HDC dc, const RECT& rect, COLORREF colour);
std::string WindowText(HWND window);
DWORD WindowStyle(HWND window);
// Paints the parent's background under the control as themed controls do: WM_ERASEBKGND, then
// WM_PRINTCLIENT(PRF_CLIENT), with the DC's origin moved into the parent's client coordinates and
// the clipping cut to the control.
void PaintParentBackground(HWND control, HDC dc);
// Text drawn in the control's font and a system colour, transparent.
void DrawControlText(HDC dc, const CControlState& state, const std::string& text, RECT rect, UINT format,
                     COLORREF colour);
// The extent of one line of text in the control's font.
SIZE MeasureControlText(HWND window, const CControlState& state, std::string_view text);
// Marks the whole control for repainting.
void RepaintControl(HWND window);

// The stand-in's default tip font, a stock font that DeleteObject never destroys.
HFONT DefaultTipFont();

} // namespace Platform::Internal
