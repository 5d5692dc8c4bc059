// The plain window of the frame class: no extended style, no targets or members of its own.
#pragma once

#include "Orvik/GUI/Window.h"

namespace Orvik::GUI {

class CFrameWindow : public CWindow {
public:
    bool CreateNativeWindow(HWND owner) override { return CreateFrameWindow(owner, 0); }
};

} // namespace Orvik::GUI
