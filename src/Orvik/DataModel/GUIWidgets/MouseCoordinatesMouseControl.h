// The mouse control that writes the pointer's place over an area into two params as positions: x
// from left to right, y from bottom to top. The XY param pad is made of it, and the zoom selector's
// mouse control builds on it.
#pragma once

#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/GUI/ForwardingTargets.h"
#include "Orvik/Graphics/2DGraphics.h"

namespace Orvik::DataModel::GUIWidgets {

// Over an area of W x H pixels (the size source's size, read at each move), a move to (px, py)
// inside it sets x to px / (W - 1) and y to (H - py - 1) / (H - 1): the leftmost column is x = 0,
// the rightmost x = 1, the bottom row y = 0 and the top row y = 1. An axis one pixel long (or
// less) is never written; a move outside the area writes nothing. No button is needed and no
// capture is begun or ended: the pad follows the pointer, it is not a gesture. Every event, the
// move included, goes on to the next target unchanged. Nothing here is owned.
class CMouseCoordinatesMouseControl : public GUI::CMouseTarget {
public:
    CMouseCoordinatesMouseControl(GUI::IMouseTarget* nextTarget, const Graphics::IConst2DSize& sizeSource,
                                  Controls::IParamControl& xControl, Controls::IParamControl& yControl);

    void OnMouseMove(const GUI::IMouseEvent& event) override;

protected:
    Core::C2DSize GetAreaSize() const { return m_sizeSource->GetSize(); }
    Controls::IParamControl& GetXControl() const { return *m_xControl; }
    Controls::IParamControl& GetYControl() const { return *m_yControl; }

private:
    const Graphics::IConst2DSize* m_sizeSource;
    Controls::IParamControl* m_xControl;
    Controls::IParamControl* m_yControl;
};

} // namespace Orvik::DataModel::GUIWidgets
