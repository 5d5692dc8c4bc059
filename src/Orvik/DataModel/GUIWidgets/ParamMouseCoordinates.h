// The XY param pad of the skins: an invisible area that writes the pointer's place into two params
// while the pointer moves over it.
#pragma once

#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/MouseCoordinatesMouseControl.h"
#include "Orvik/GUI/LightWidget.h"
#include "Orvik/Graphics/2DEmptyGraphics.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows nothing and catches the mouse over its whole size. Binds an x and a y param through a param
// control each (the builder builds them on the skin model's placeholder params and connects the
// named ones later, through GetXControl and GetYControl). Moving the pointer over the pad, with or
// without a button, writes its place as positions: x from the left edge (0) to the right edge
// (1), y from the bottom row (0) to the top row (1); see CMouseCoordinatesMouseControl. It takes
// no keys of its own and keeps no state value.
class CGUIParamMouseCoordinates : public GUI::CLightWidget {
public:
    // The params are not owned and must outlive the pad, or be replaced through the controls first.
    CGUIParamMouseCoordinates(Controls::IParamObject& xParam, Controls::IParamObject& yParam);
    ~CGUIParamMouseCoordinates() override;

    Controls::CParamControl& GetXControl() { return m_xControl; }
    Controls::CParamControl& GetYControl() { return m_yControl; }

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouseControl; }

private:
    Controls::CParamControl m_xControl;
    Controls::CParamControl m_yControl;
    Graphics::C2DEmptyGraphics m_graphics;
    CMouseCoordinatesMouseControl m_mouseControl;
};

} // namespace Orvik::DataModel::GUIWidgets
