// The push-button contract and the receiver of a button's clicks: what the dialogs, the default-button
// manager and the skin's check boxes hold of the toolkit's buttons.
#pragma once

// IButton (SetDefault, Click) is declared with the other widget interfaces, which the windows'
// default-button handling needs without the controls.
#include "Orvik/GUI/ObjectInterfaces.h"

namespace Orvik::GUI {

// Implemented by whoever reacts to the clicks of a check box (the skin's check box bound to a param
// sets the param from the new check state).
class IButtonEventsHandler {
public:
    // After the control changed its state: a check box reads its new check here.
    virtual void OnClicked() = 0;
    virtual ~IButtonEventsHandler() = default;
};

} // namespace Orvik::GUI
