// Synthetic mouse events, a recording next target and float params for the tests of the
// pointer-driven pads (the XY param pad and the zoom selector), which drive their mouse controls
// without a window.
#pragma once

#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/GUI/EventTargets.h"
#include "Orvik/GUI/Events.h"

#include <string>
#include <vector>

namespace PadTest {

// A mouse event at a point, with or without Alt, no button flags.
class CPadTestMouseEvent : public Orvik::GUI::IMouseEvent {
public:
    explicit CPadTestMouseEvent(const Orvik::Core::C2DPoint& point, bool alt = false) : m_point(point), m_alt(alt) {}
    Orvik::GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
    Orvik::Core::C2DPoint GetPosition() const override { return m_point; }
    bool IsModifierKeyDown(int modifier) const override { return m_alt && modifier == Orvik::GUI::kModifierAlt; }
    bool IsButtonDown(int) const override { return false; }
    bool IsAnyButtonDown() const override { return false; }

private:
    Orvik::Core::C2DPoint m_point;
    bool m_alt;
};

class CPadTestWheelEvent : public Orvik::GUI::IMouseWheelEvent {
public:
    Orvik::GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
    int GetWheelSteps() const override { return 1; }
    bool IsModifierKeyDown(int) const override { return false; }
};

// The next target: logs each operation it is called with and the event's point.
class CPadRecordingTarget : public Orvik::GUI::IMouseTarget {
public:
    void OnLeftButtonDown(const Orvik::GUI::IMouseEvent& event) override { Log("LeftButtonDown", event); }
    void OnLeftButtonUp(const Orvik::GUI::IMouseEvent& event) override { Log("LeftButtonUp", event); }
    void OnLeftClick(const Orvik::GUI::IMouseEvent& event) override { Log("LeftClick", event); }
    void OnLeftDoubleClick(const Orvik::GUI::IMouseEvent& event) override { Log("LeftDoubleClick", event); }
    void OnRightButtonDown(const Orvik::GUI::IMouseEvent& event) override { Log("RightButtonDown", event); }
    void OnRightButtonUp(const Orvik::GUI::IMouseEvent& event) override { Log("RightButtonUp", event); }
    void OnRightClick(const Orvik::GUI::IMouseEvent& event) override { Log("RightClick", event); }
    void OnRightDoubleClick(const Orvik::GUI::IMouseEvent& event) override { Log("RightDoubleClick", event); }
    void OnMouseEnter(const Orvik::GUI::IMouseEvent& event) override { Log("MouseEnter", event); }
    void OnMouseMove(const Orvik::GUI::IMouseEvent& event) override { Log("MouseMove", event); }
    void OnMouseHover(const Orvik::GUI::IMouseEvent& event) override { Log("MouseHover", event); }
    void OnMouseLeave(const Orvik::GUI::IEvent&) override { log.push_back("MouseLeave"); }
    void OnMouseDrag(const Orvik::GUI::IMouseEvent& event) override { Log("MouseDrag", event); }
    void OnMouseWheel(const Orvik::GUI::IMouseWheelEvent&) override { log.push_back("MouseWheel"); }

    std::vector<std::string> log;

private:
    void Log(const char* name, const Orvik::GUI::IMouseEvent& event) {
        const Orvik::Core::C2DPoint point = event.GetPosition();
        log.push_back(std::string(name) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
};

// Every operation of the mouse target once, in slot order, at the point (the wheel at none).
inline void SendEveryMouseEvent(Orvik::GUI::IMouseTarget& target, const Orvik::Core::C2DPoint& point) {
    const CPadTestMouseEvent at(point);
    target.OnLeftButtonDown(at);
    target.OnLeftButtonUp(at);
    target.OnLeftClick(at);
    target.OnLeftDoubleClick(at);
    target.OnRightButtonDown(at);
    target.OnRightButtonUp(at);
    target.OnRightClick(at);
    target.OnRightDoubleClick(at);
    target.OnMouseEnter(at);
    target.OnMouseMove(at);
    target.OnMouseHover(at);
    target.OnMouseLeave(at);
    target.OnMouseDrag(at);
    target.OnMouseWheel(CPadTestWheelEvent());
}

// A float param over [min, max] with its default, holding the value.
inline void DescribeFloatParam(Orvik::DataModel::Objects::CCaptureParam& param, float min, float max,
                               float defaultValue, float value) {
    Orvik::DataModel::Objects::IParamInfo& info = param.GetWritableInfo();
    info.SetType(Orvik::DataModel::Objects::kParamTypeFloat);
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(defaultValue);
    param.SetValue(value);
}

} // namespace PadTest
