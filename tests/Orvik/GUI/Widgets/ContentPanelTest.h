// The fixture of the native control tests: a top-level window holding a content widget, which
// passes its controls' notifications back to them as a dialog's content widget does; the injected
// input is forgotten afterwards. Also a drop-down list that records its handler calls.
#pragma once

#include "Orvik/GUI/Widgets/DropDownList.h"

#include "../GUITestNativeWidget.h"
#include "../GUITestWindows.h"

#include <string>
#include <vector>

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

// Records each handler call, with the index for a change.
class CRecordingDropDownList : public Orvik::GUI::Widgets::CDropDownListWidgetBase, public IDropDownListEventsHandler {
public:
    IDropDownListEventsHandler& GetEventsHandler() override { return *this; }
    void OnSelectionEndOk() override { calls.push_back("EndOk"); }
    void OnSelectionChanged(int index) override { calls.push_back("Changed " + std::to_string(index)); }
    void OnSelectionEndCancel() override { calls.push_back("EndCancel"); }

    std::vector<std::string> calls;
};

} // namespace GUITest
