// The fixture of the native control tests: a top-level window holding a content widget, which
// passes its controls' notifications back to them as a dialog's content widget does; the injected
// input is forgotten afterwards.
#pragma once

#include "../GUITestNativeWidget.h"
#include "../GUITestWindows.h"

#include <string>

namespace GUITest {

inline std::string ControlClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}
inline DWORD ControlStyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }
inline DWORD ControlExtendedStyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)); }

class CContentPanelTest : public CGUIWindowTest {
protected:
    CContentPanelTest() : top(TopLevel()) {
        content.SetSize({300, 200});
        EXPECT_TRUE(content.CreateIn(top));
    }
    ~CContentPanelTest() override { Platform::Desktop::ResetInput(); }

    HWND top;
    CRecordingWidget content;
};

} // namespace GUITest
