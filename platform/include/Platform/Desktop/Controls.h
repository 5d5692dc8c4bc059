// The native controls as tests and the host see them: each control's state, read on the control's
// thread, and the user's actions that have no single injected click or key (picking from an open
// combo-box list). Include "Platform/Desktop.h".
#pragma once

#include "Platform/Win32.h"

#include <optional>
#include <string>
#include <vector>

namespace Platform::Desktop {

// Each Describe call gives nothing for a handle that is no control of that class.
struct SButtonState {
    bool checked = false;
    bool pressed = false; // shown pressed (a press or Space held inside it)
};
std::optional<SButtonState> DescribeButton(HWND button);

struct SEditState {
    std::string text;
    int selectionStart = 0; // the selection [start, end); start == end: none
    int selectionEnd = 0;
    int caret = 0; // byte offset, at one end of the selection
    bool caretShown = false;
    int scroll = 0; // pixels of the text scrolled out on the left
};
std::optional<SEditState> DescribeEdit(HWND edit);

struct SComboBoxState {
    std::vector<std::string> items;
    int selection = -1;
    bool open = false;    // the list is dropped down
    int highlighted = -1; // the item of the open list under the keyboard
};
std::optional<SComboBoxState> DescribeComboBox(HWND comboBox);
// Opens the list as a click on the closed control does (focus taken, mouse captured).
bool OpenComboBoxList(HWND comboBox);
// A click on an item of the list (opened first when closed): CBN_SELENDOK, then CBN_SELCHANGE.
// False for an index out of range (the list stays as it was).
bool PickComboBoxItem(HWND comboBox, int index);
// Escape on the open list: CBN_SELENDCANCEL. False when the list is closed.
bool CancelComboBoxList(HWND comboBox);

struct STabControlState {
    std::vector<std::string> tabs;
    std::vector<RECT> tabRects; // client coordinates
    int selection = -1;
};
std::optional<STabControlState> DescribeTabControl(HWND tabControl);
// An injected click at the centre of the tab's rectangle; false for an index out of range.
bool ClickTab(HWND tabControl, int index);

struct STooltipTool {
    HWND window = nullptr; // the TOOLINFOA's hwnd
    UINT_PTR id = 0;
    UINT flags = 0;
    std::string text;
};
// One TTM_* message the control received; for TTM_RELAYEVENT `relayed` is the relayed message.
struct STooltipMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT relayed = 0;
};
struct STooltipState {
    std::vector<STooltipTool> tools;
    bool active = true;
    int initialDelay = 0; // milliseconds
    int reshowDelay = 0;
    int autopopDelay = 0;
    COLORREF background = 0;
    COLORREF textColour = 0;
    int maxWidth = -1;
    HFONT font = nullptr;
    bool shown = false;
    std::string shownText;
    RECT shownRect{}; // screen
    std::vector<STooltipMessage> log;
};
std::optional<STooltipState> DescribeTooltip(HWND tooltip);

} // namespace Platform::Desktop
