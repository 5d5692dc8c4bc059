// The mouse gesture's state table: presses, releases, clicks and capture loss.
#include "Orvik/GUI/MouseGesture.h"

#include <algorithm>

namespace Orvik::GUI {

namespace {

// Keeps one pressed flag per tracked mouse button, indexed by the button number. Press sets a
// flag, Release reads and clears it, and LoseCapture can clear them all. Each method that takes a
// button checks its range before indexing, so an extra button's number never reaches the array.
bool IsTrackedGestureButton(int button) { return button >= kLeftButton && button <= kMiddleButton; }

} // namespace

bool CMouseGesture::Press(int button, EGestureCapture capture) {
    if (!IsTrackedGestureButton(button))
        return false;
    m_pressed[static_cast<std::size_t>(button)] = true;
    return capture == EGestureCapture::kWhilePressed;
}

bool CMouseGesture::Release(int button) {
    if (!IsTrackedGestureButton(button))
        return false;
    bool& pressed = m_pressed[static_cast<std::size_t>(button)];
    // Read before the flag is cleared, so a second release without a new press answers false.
    const bool wasPressed = pressed;
    pressed = false;
    return wasPressed;
}

void CMouseGesture::LoseCapture(EGestureCapture capture) {
    if (capture == EGestureCapture::kWhilePressed)
        m_pressed.fill(false);
}

bool CMouseGesture::IsPressed(int button) const {
    return IsTrackedGestureButton(button) && m_pressed[static_cast<std::size_t>(button)];
}

bool CMouseGesture::IsAnyPressed() const {
    return std::any_of(m_pressed.begin(), m_pressed.end(), [](bool pressed) { return pressed; });
}

} // namespace Orvik::GUI
