// Native child widgets for the toolkit's tests. The recording widget creates a window of the module's own child
// window class and records what reaches its mouse and keyboard targets (when they are asked to be
// its own) and which messages its dispatcher sees; a test may answer a message first.
#pragma once

#include "Orvik/GUI/Widget.h"
#include "Orvik/GUI/WidgetAdapter.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace GUITest {

class CRecordingWidget : public Orvik::GUI::CWidget,
                         public virtual Orvik::GUI::IMouseTarget,
                         public virtual Orvik::GUI::IKeyboardTarget {
public:
    bool Create(Orvik::GUI::IWidget& parent) override { return CreateIn(parent.GetHandle()); }
    bool CreateIn(HWND parent) { return CreateChildWindow(parent, clipChildren, doubleClicks, classStyle); }
    using CWidget::CreateControlWindow;

    Orvik::GUI::IMouseTarget& GetMouseTarget() override { return ownMouseTarget ? *this : CWidget::GetMouseTarget(); }
    Orvik::GUI::IKeyboardTarget& GetKeyboardTarget() override {
        return ownKeyboardTarget ? *this : CWidget::GetKeyboardTarget();
    }
    Orvik::Graphics::I2DGraphics* GetGraphics() override { return graphics; }

    void HandleNativeEvent(Orvik::GUI::INativeEvent& event) override {
        messages.push_back(event.GetMessage());
        if (answer) {
            if (std::optional<LRESULT> result = answer(event)) {
                event.SetResult(*result);
                return;
            }
        }
        CWidget::HandleNativeEvent(event);
    }

    void OnLeftButtonDown(const Orvik::GUI::IMouseEvent&) override { calls.push_back("LeftDown"); }
    void OnLeftButtonUp(const Orvik::GUI::IMouseEvent&) override { calls.push_back("LeftUp"); }
    void OnLeftClick(const Orvik::GUI::IMouseEvent&) override { calls.push_back("LeftClick"); }
    void OnLeftDoubleClick(const Orvik::GUI::IMouseEvent&) override { calls.push_back("LeftDouble"); }
    void OnRightButtonDown(const Orvik::GUI::IMouseEvent&) override { calls.push_back("RightDown"); }
    void OnRightButtonUp(const Orvik::GUI::IMouseEvent&) override { calls.push_back("RightUp"); }
    void OnRightClick(const Orvik::GUI::IMouseEvent&) override { calls.push_back("RightClick"); }
    void OnRightDoubleClick(const Orvik::GUI::IMouseEvent&) override { calls.push_back("RightDouble"); }
    void OnMouseEnter(const Orvik::GUI::IMouseEvent&) override { calls.push_back("Enter"); }
    void OnMouseMove(const Orvik::GUI::IMouseEvent&) override { calls.push_back("Move"); }
    void OnMouseHover(const Orvik::GUI::IMouseEvent&) override { calls.push_back("Hover"); }
    void OnMouseLeave(const Orvik::GUI::IEvent&) override { calls.push_back("Leave"); }
    void OnMouseDrag(const Orvik::GUI::IMouseEvent&) override { calls.push_back("Drag"); }
    void OnMouseWheel(const Orvik::GUI::IMouseWheelEvent&) override { calls.push_back("Wheel"); }

    void OnKeyDown(const Orvik::GUI::IKeyEvent&) override { calls.push_back("KeyDown"); }
    void OnKeyUp(const Orvik::GUI::IKeyEvent&) override { calls.push_back("KeyUp"); }
    void OnHotKey(const Orvik::GUI::IHotKeyEvent&) override { calls.push_back("HotKey"); }
    bool WantsKey(const Orvik::GUI::IKeyEvent&) override { return wantsKeys; }
    void OnSetFocus(const Orvik::GUI::IEvent&) override { calls.push_back("SetFocus"); }
    void OnKillFocus(const Orvik::GUI::IEvent&) override { calls.push_back("KillFocus"); }

    bool clipChildren = false;
    bool doubleClicks = false;
    UINT classStyle = 0;
    bool ownMouseTarget = false;
    bool ownKeyboardTarget = false;
    bool wantsKeys = true;
    Orvik::Graphics::I2DGraphics* graphics = nullptr;
    std::function<std::optional<LRESULT>(Orvik::GUI::INativeEvent&)> answer;
    std::vector<std::string> calls;
    std::vector<UINT> messages;
};

// A push button as the default-button manager and the windows see it: it records its default
// looks and counts its clicks.
class CRecordingButton : public CRecordingWidget, public virtual Orvik::GUI::IButton {
public:
    void SetDefault(bool isDefault) override { looks.push_back(isDefault); }
    void Click() override { ++clicks; }
    std::vector<bool> looks;
    int clicks = 0;
};

// Counts the notifications of an event.
class CEventCounter : public Orvik::Core::ICommand {
public:
    void Execute() override { ++count; }
    int count = 0;
};

// Runs a function with each notification's argument.
template <class T> class TArgListener : public Orvik::Core::TIArgCommand<T> {
public:
    explicit TArgListener(std::function<void(T)> function) : m_function(std::move(function)) {}
    void Execute(T argument) override { m_function(argument); }

private:
    std::function<void(T)> m_function;
};

} // namespace GUITest
