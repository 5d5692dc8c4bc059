// What the scratch pad, fine-edit dialog and text field tests share: synthetic mouse, wheel and key
// events for driving input controls directly, and a scratch pad of 101 x 101 hosted over three
// params of known ranges.
#pragma once

#include "Orvik/DataModel/GUIWidgets/ParamScratchPad.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/GUI/Events.h"

#include "../../GUI/LightWidgetFixture.h"

namespace SkinWidgetsTest {

namespace PadObjects = Orvik::DataModel::Objects;
namespace PadGUI = Orvik::GUI;
using Orvik::Core::C2DPoint;

// The light widget fixture's description writer, for the tests that host no widget.
struct SPadParamDescriber : GUITest::CLightWidgetFixture {
    using CLightWidgetFixture::DescribeParam;
};
inline void DescribePadParam(PadObjects::CCaptureParam& param, int type, float min, float max, float defaultValue,
                             float value) {
    SPadParamDescriber::DescribeParam(param, type, min, max, defaultValue, value);
}

// Modifier keys of a synthetic event.
struct SPadModifiers {
    bool shift = false;
    bool alt = false;
    bool IsDown(int modifier) const {
        return (modifier == PadGUI::kModifierShift && shift) || (modifier == PadGUI::kModifierAlt && alt);
    }
};

// A mouse event at a point (in the receiving widget's coordinates), no button down.
class CPadMouseEvent : public PadGUI::IMouseEvent {
public:
    explicit CPadMouseEvent(const C2DPoint& point, SPadModifiers modifiers = {})
        : m_point(point), m_modifiers(modifiers) {}
    PadGUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
    C2DPoint GetPosition() const override { return m_point; }
    bool IsModifierKeyDown(int modifier) const override { return m_modifiers.IsDown(modifier); }
    bool IsButtonDown(int) const override { return false; }
    bool IsAnyButtonDown() const override { return false; }

private:
    C2DPoint m_point;
    SPadModifiers m_modifiers;
};

// Whole notches of the wheel, away from the user for a positive count.
class CPadWheelEvent : public PadGUI::IMouseWheelEvent {
public:
    CPadWheelEvent(int steps, SPadModifiers modifiers) : m_steps(steps), m_modifiers(modifiers) {}
    PadGUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
    int GetWheelSteps() const override { return m_steps; }
    bool IsModifierKeyDown(int modifier) const override { return m_modifiers.IsDown(modifier); }

private:
    int m_steps;
    SPadModifiers m_modifiers;
};

class CPadKeyEvent : public PadGUI::IKeyEvent {
public:
    // A named key, or a character (key kKeyCharacter).
    CPadKeyEvent(int key, char character, int repeat, SPadModifiers modifiers = {})
        : m_key(key), m_character(character), m_repeat(repeat), m_modifiers(modifiers) {}
    static CPadKeyEvent Key(int key, int repeat = 1, SPadModifiers modifiers = {}) {
        return CPadKeyEvent(key, '\xFF', repeat, modifiers);
    }
    static CPadKeyEvent Character(char character, int repeat = 1) {
        return CPadKeyEvent(PadGUI::kKeyCharacter, character, repeat);
    }
    PadGUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
    int GetKey() const override { return m_key; }
    char GetCharacter() const override { return m_character; }
    bool IsModifierKeyDown(int modifier) const override { return m_modifiers.IsDown(modifier); }
    int GetRepeatCount() const override { return m_repeat; }

private:
    int m_key;
    char m_character;
    int m_repeat;
    SPadModifiers m_modifiers;
};

// The y and z params, a base of the fixture so that they outlive the hosted pad.
struct SPadParams {
    PadObjects::CCaptureParam y;
    PadObjects::CCaptureParam z;
};

// The pad of 101 x 101 hosted as the skin shows it, over the fixture's param as x (a float over
// [0, 100], default 50, at 0), y a float over [-10, 10] in "dB" (default 0) at 0 and z a float over
// [0, 1000] in "Hz" named "Cutoff" (default 500) at 250.
class CScratchPadFixture : protected SPadParams, public GUITest::CLightWidgetFixture {
protected:
    CScratchPadFixture() {
        DescribePadParam(y, PadObjects::kParamTypeFloat, -10.0f, 10.0f, 0.0f, 0.0f);
        DescribePadParam(z, PadObjects::kParamTypeFloat, 0.0f, 1000.0f, 500.0f, 250.0f);
        y.GetWritableInfo().SetUnit("dB");
        z.GetWritableInfo().SetUnit("Hz");
        z.GetWritableInfo().SetName("Cutoff");
        auto* pad = new Orvik::DataModel::GUIWidgets::CParamScratchPad(param, y, z);
        pad->SetSize({101, 101});
        m_pad = &Host(pad);
    }
    Orvik::DataModel::GUIWidgets::CParamScratchPad& Pad() { return *m_pad; }

private:
    Orvik::DataModel::GUIWidgets::CParamScratchPad* m_pad = nullptr;
};

} // namespace SkinWidgetsTest
