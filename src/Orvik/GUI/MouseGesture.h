// The press, drag, release and capture-loss state of one widget's mouse gesture, apart from any
// window message: native widgets feed it their button messages, skin widgets their target calls.
#pragma once

#include "Orvik/GUI/Events.h"

#include <array>

namespace Orvik::GUI {

// Whether the widget holds the mouse capture while a button is pressed. A widget that handles the
// mouse itself does, so the moves and the release outside its window still reach it; a platform
// control or a light widget (whose host routes the mouse) does not.
enum class EGestureCapture { kNone, kWhilePressed };

// Tracks the left, right and middle buttons (EMouseButton); an extra button changes nothing and
// takes no capture. The widget tells it what happened and asks what follows:
//
//   event                       state before           state after       decision
//   Press(b)                    any                    b pressed         take the capture when kWhilePressed
//   a move (IsDrag)             no button pressed      unchanged         a plain move
//   a move (IsDrag)             some button pressed    unchanged         a drag
//   Release(b)                  b pressed              b not pressed     a click
//   Release(b)                  b not pressed          unchanged         no click
//   after a release             no button pressed      unchanged         let the capture go when kWhilePressed
//     (ReleasesCapture)         some button pressed    unchanged         keep it (a second button is down)
//   LoseCapture, kWhilePressed  any                    nothing pressed   later moves no drags, releases no clicks
//   LoseCapture, kNone          any                    unchanged         -
//
// A release is a click wherever the pointer is: the capture brings the release outside the window,
// and it still completes the press. A double-click message is no press: the widget does not tell
// the gesture, so the release after it is no click. Capture loss means another window took the
// capture (a menu, a message box or a modal loop opened by the press): the release never comes, so
// what was pressed is let go. A widget that does not hold the capture leaves capture changes to the
// platform control, which takes and lets go of the capture around its own click.
class CMouseGesture {
public:
    // The button went down and counts as pressed from now on. True: take the capture now (with
    // kWhilePressed, at every press of a tracked button, a second button's too).
    bool Press(int button, EGestureCapture capture);
    // The button went up and no longer counts as pressed. True: the release is a click (its press
    // was seen, and no capture loss came between).
    bool Release(int button);
    // Another window (or none) took the capture from the widget's window.
    void LoseCapture(EGestureCapture capture);

    // A move now is a drag: some button is pressed.
    bool IsDrag() const { return IsAnyPressed(); }
    // Asked after a release: let the capture go (kWhilePressed, and no button is pressed any more).
    bool ReleasesCapture(EGestureCapture capture) const {
        return capture == EGestureCapture::kWhilePressed && !IsAnyPressed();
    }
    bool IsPressed(int button) const;
    bool IsAnyPressed() const;

private:
    static constexpr int kTrackedButtons = 3; // kLeftButton, kRightButton, kMiddleButton

    std::array<bool, kTrackedButtons> m_pressed{};
};

} // namespace Orvik::GUI
