// Two native child widgets with no behaviour but their window: the isolation widget, a plain child
// window kept beside a skin window, and the custom widget, the base of widgets that draw themselves.
#pragma once

#include "Orvik/GUI/Widget.h"

namespace Orvik::GUI {

// Child windows of the single-click class, without clip children.
class CIsolationWidget : public CWidget {
public:
    bool Create(IWidget& parent) override;
};

// Child windows of the single-click class that clip their children.
class CCustomWidget : public CWidget {
public:
    bool Create(IWidget& parent) override;
};

} // namespace Orvik::GUI
