// The keyboard control of knobs, sliders and text controls: the arrows, Page Up and Page Down, "+"
// and "-" step one param, "D" resets it and "E" opens its fine-edit dialog.
#pragma once

#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/FineEditDialogHolder.h"
#include "Orvik/GUI/ForwardingTargets.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Every key goes on to the next target after its handling here; Shift is fine mode of the control
// while it is held. The widget, the param control and the next target are not owned; the fine-edit
// dialog is. With n the key's repeat count:
// - Up and Right step by +n, Down and Left by -n, Page Up and Page Down by n pages of the control's
//   page factor (5 steps by default). A step is one position of a param with positions (Shift
//   refines the positions themselves), else 1 / steps per range (a tenth of that with Shift, by
//   default). The first step begins the capture; the release of a wanted key ends it.
// - "+" and "-" step by +n and -n, the other way round on a reversed control (the arrows and pages
//   do not look at that). A character's release arrives as a key of no character, so the release
//   of any key ends a capture that "+" or "-" began, and every key is wanted until then.
// - "D" or "d" resets to the default without a capture; "E" or "e" opens the fine-edit dialog at the
//   widget's top-left corner, deleting the one opened before.
// - Losing the focus ends a capture that a key began: no release will come to end it.
class CParamKnobKeyboardControl : public GUI::CKeyboardTarget {
public:
    static constexpr float kDefaultStepsPerRange = 60.0f;

    CParamKnobKeyboardControl(GUI::IKeyboardTarget* next, GUI::CLightWidget& widget, Controls::IParamControl& control);
    CParamKnobKeyboardControl(const CParamKnobKeyboardControl&) = delete;
    CParamKnobKeyboardControl& operator=(const CParamKnobKeyboardControl&) = delete;

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    // The characters "+", "-", "D", "E", "d" and "e", and Shift, the arrows, Page Up and Page Down;
    // any other key is the next target's answer (none without one), except while a capture begun by
    // "+" or "-" waits for its release: then every key.
    bool WantsKey(const GUI::IKeyEvent& event) override;
    void OnKillFocus(const GUI::IEvent& event) override;

    // Whole key steps for the whole range, kept as a float; 0 stops the steps on a param without
    // positions.
    void SetStepsPerRange(int steps) { m_stepsPerRange = static_cast<float>(steps); }
    float GetStepsPerRange() const { return m_stepsPerRange; }
    // The dialog opened last, closed or not; null before the first opening.
    GUI::CWindow* GetDialog() const { return m_dialog.GetDialog(); }

private:
    // Which capture of the control a key began and has not yet ended.
    enum class EKeyCapture { kNone, kKey, kCharacter };

    // Begins the capture (remembering `capture` as its opener) and moves by `steps` steps.
    void CapturedStep(float steps, EKeyCapture capture);
    void HandleCharacter(char character, float count);
    void EndKeyCapture();

    GUI::CLightWidget* m_widget;
    Controls::IParamControl* m_control;
    float m_stepsPerRange = kDefaultStepsPerRange;
    EKeyCapture m_capture = EKeyCapture::kNone;
    CFineEditDialogHolder m_dialog;
};

} // namespace Orvik::DataModel::GUIWidgets
