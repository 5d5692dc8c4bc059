// Tests of the mouse gesture's state table: sequences of presses, moves, releases and capture loss
// with the decision the gesture gives for each step.
#include "Orvik/GUI/MouseGesture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvik::GUI;

namespace {

// Each press and release value names its button, so a whole gesture can be written as a plain list
// of steps in the case table.
enum class EGestureStep {
    kPressLeft,
    kPressRight,
    kPressMiddle,
    kPressExtra,
    kMove,
    kReleaseLeft,
    kReleaseRight,
    kReleaseMiddle,
    kReleaseExtra,
    kLoseCapture,
};

// What the widget does with the gesture's answers, as a word or two per step: "capture" or "press"
// for a press; "drag" or "move"; "click" or "no click" for a release, with ", let go" when the capture
// goes after it; "-" for a capture loss.
std::string GestureStepOutcome(CMouseGesture& gesture, EGestureStep step, EGestureCapture capture) {
    // Press answers whether the widget has to take the capture. It gets the capture mode with
    // every call, and false does not mean that the press was ignored: without capture the button
    // is still tracked.
    const auto press = [&](int button) { return gesture.Press(button, capture) ? "capture" : "press"; };
    // The order matters: Release first takes the button out of the state, then ReleasesCapture is
    // asked about what remains. With left and right down, releasing right gives "click", and
    // releasing left after it gives "click, let go".
    const auto release = [&](int button) {
        std::string outcome = gesture.Release(button) ? "click" : "no click";
        if (gesture.ReleasesCapture(capture))
            outcome += ", let go";
        return outcome;
    };
    switch (step) {
    case EGestureStep::kPressLeft:
        return press(kLeftButton);
    case EGestureStep::kPressRight:
        return press(kRightButton);
    case EGestureStep::kPressMiddle:
        return press(kMiddleButton);
    case EGestureStep::kPressExtra:
        return press(kExtraButton);
    case EGestureStep::kMove:
        return gesture.IsDrag() ? "drag" : "move";
    case EGestureStep::kReleaseLeft:
        return release(kLeftButton);
    case EGestureStep::kReleaseRight:
        return release(kRightButton);
    case EGestureStep::kReleaseMiddle:
        return release(kMiddleButton);
    case EGestureStep::kReleaseExtra:
        return release(kExtraButton);
    // The call gives no answer, so its effect shows only in the outcomes of the steps that follow.
    case EGestureStep::kLoseCapture:
        gesture.LoseCapture(capture);
        return "-";
    }
    // Reached only by a value outside the enumeration. No expected list contains this text, so
    // such a step fails its case.
    return "?";
}

} // namespace

TEST(MouseGesture, DecidesEachStepOfASequenceByItsStateTable) {
    using enum EGestureStep;
    constexpr EGestureCapture kHeld = EGestureCapture::kWhilePressed;
    constexpr EGestureCapture kNotHeld = EGestureCapture::kNone;
    struct SCase {
        const char* name;
        EGestureCapture capture;
        std::vector<EGestureStep> steps;
        std::vector<std::string> expected;
    };
    // Buttons are held as pressed or not, without a count: after two left presses the first
    // release is "click, let go" and the second "no click, let go". "let go" depends on the mode
    // and on no tracked button being down, not on a click. An extra button released alone
    // therefore gives "no click, let go", but just "no click" while left is held.
    const SCase cases[] = {
        {"moves without a press are no drags", kHeld, {kMove, kMove}, {"move", "move"}},
        {"press, drag, release: a click, then the capture goes",
         kHeld,
         {kPressLeft, kMove, kReleaseLeft, kMove},
         {"capture", "drag", "click, let go", "move"}},
        {"a widget without the capture drags and clicks alike",
         kNotHeld,
         {kPressLeft, kMove, kReleaseLeft, kMove},
         {"press", "drag", "click", "move"}},
        {"a release without its press (pressed elsewhere) is no click",
         kHeld,
         {kMove, kReleaseLeft},
         {"move", "no click, let go"}},
        {"the right button", kHeld, {kPressRight, kMove, kReleaseRight}, {"capture", "drag", "click, let go"}},
        {"the middle button", kHeld, {kPressMiddle, kMove, kReleaseMiddle}, {"capture", "drag", "click, let go"}},
        {"a second button takes the capture again and keeps it until the last release",
         kHeld,
         {kPressLeft, kPressRight, kReleaseRight, kMove, kReleaseLeft, kMove},
         {"capture", "capture", "click", "drag", "click, let go", "move"}},
        {"buttons released in the order pressed",
         kHeld,
         {kPressLeft, kPressMiddle, kReleaseLeft, kReleaseMiddle},
         {"capture", "capture", "click", "click, let go"}},
        {"a capture loss lets go of the press: no drag, no click",
         kHeld,
         {kPressLeft, kMove, kLoseCapture, kMove, kReleaseLeft},
         {"capture", "drag", "-", "move", "no click, let go"}},
        {"a capture loss lets go of every button",
         kHeld,
         {kPressLeft, kPressRight, kLoseCapture, kReleaseRight, kReleaseLeft},
         {"capture", "capture", "-", "no click, let go", "no click, let go"}},
        {"a new press after a capture loss starts a new gesture",
         kHeld,
         {kPressLeft, kLoseCapture, kPressLeft, kMove, kReleaseLeft},
         {"capture", "-", "capture", "drag", "click, let go"}},
        {"a capture change is the platform control's own without the capture",
         kNotHeld,
         {kPressLeft, kLoseCapture, kMove, kReleaseLeft},
         {"press", "-", "drag", "click"}},
        {"a press marked twice is still one press: one click",
         kHeld,
         {kPressLeft, kPressLeft, kReleaseLeft, kReleaseLeft},
         {"capture", "capture", "click, let go", "no click, let go"}},
        {"an extra button is not tracked",
         kHeld,
         {kPressExtra, kMove, kReleaseExtra},
         {"press", "move", "no click, let go"}},
        {"an extra button leaves a left press as it is",
         kHeld,
         {kPressLeft, kPressExtra, kReleaseExtra, kMove, kReleaseLeft},
         {"capture", "press", "no click", "drag", "click, let go"}},
    };
    for (const SCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A case with lists of different lengths is a mistake in the table and is reported as
        // such, before any step is run.
        ASSERT_EQ(entry.steps.size(), entry.expected.size());
        // State carries over from step to step but must not do so between cases.
        CMouseGesture gesture;
        std::vector<std::string> outcomes;
        for (EGestureStep step : entry.steps)
            outcomes.push_back(GestureStepOutcome(gesture, step, entry.capture));
        // Comparing the whole lists shows every step of a failing case at once, so the first wrong
        // decision can be found.
        EXPECT_EQ(outcomes, entry.expected);
    }
}

TEST(MouseGesture, ReportsWhichButtonsArePressed) {
    CMouseGesture gesture;
    EXPECT_FALSE(gesture.IsAnyPressed());
    gesture.Press(kRightButton, EGestureCapture::kNone);
    EXPECT_TRUE(gesture.IsPressed(kRightButton));
    EXPECT_FALSE(gesture.IsPressed(kLeftButton));
    // Asking about the untracked extra button, or about a number that is no button at all, is
    // allowed and answers false.
    EXPECT_FALSE(gesture.IsPressed(kExtraButton));
    EXPECT_FALSE(gesture.IsPressed(-1));
    EXPECT_TRUE(gesture.IsAnyPressed());
    // The mode passed to this call decides, not the one given to the press. With kNone the right
    // button would stay pressed, as in the table's case of a capture change without the capture.
    gesture.LoseCapture(EGestureCapture::kWhilePressed);
    EXPECT_FALSE(gesture.IsAnyPressed());
}
