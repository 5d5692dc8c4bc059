// The XY zoom selector of the skins: an area laid over a graph in which the user drags a rectangle
// to zoom the graph's x and y axes onto it.
#pragma once

#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/XYZoomSelectorGraphics.h"
#include "Orvik/DataModel/GUIWidgets/XYZoomSelectorMouseControl.h"
#include "Orvik/GUI/LightWidget.h"

#include <array>

namespace Orvik::DataModel::GUIWidgets {

// Shows only the frame of the rectangle being selected (see CGUIXYZoomSelectorGraphics). Binds six
// params through a param control each: the x and y positions, which follow the pointer over the
// area as on the XY param pad, and the x and y zooms and offsets, which the selection sets (see
// CGUIXYZoomSelectorMouseControl for the gestures). The builder builds them on the skin model's
// placeholder params, connects the named ones later, and links the zooms and offsets to the
// position controls' configurations, through which the selection reads the current view. It takes
// no keys and keeps no state value.
class CGUIXYZoomSelector : public GUI::CLightWidget {
public:
    // The params are not owned and must outlive the selector, or be replaced through the controls.
    CGUIXYZoomSelector(Controls::IParamObject& xParam, Controls::IParamObject& yParam,
                       Controls::IParamObject& xZoomParam, Controls::IParamObject& xOffsetParam,
                       Controls::IParamObject& yZoomParam, Controls::IParamObject& yOffsetParam);
    ~CGUIXYZoomSelector() override;

    Controls::CParamControl& GetXControl() { return m_xControl; }
    Controls::CParamControl& GetYControl() { return m_yControl; }
    Controls::CParamControl& GetXZoomControl() { return m_xZoomControl; }
    Controls::CParamControl& GetYZoomControl() { return m_yZoomControl; }
    Controls::CParamControl& GetXOffsetControl() { return m_xOffsetControl; }
    Controls::CParamControl& GetYOffsetControl() { return m_yOffsetControl; }
    // The four controls that a selection or a reset changes, as one gesture.
    std::array<Controls::CParamControl*, 4> GetZoomAndOffsetControls() {
        return {&m_xZoomControl, &m_yZoomControl, &m_xOffsetControl, &m_yOffsetControl};
    }
    CGUIXYZoomSelectorGraphics& GetSelectorGraphics() { return m_graphics; }

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouseControl; }

private:
    Controls::CParamControl m_xControl;
    Controls::CParamControl m_yControl;
    Controls::CParamControl m_xZoomControl;
    Controls::CParamControl m_yZoomControl;
    Controls::CParamControl m_xOffsetControl;
    Controls::CParamControl m_yOffsetControl;
    CGUIXYZoomSelectorGraphics m_graphics;
    CGUIXYZoomSelectorMouseControl m_mouseControl;
};

} // namespace Orvik::DataModel::GUIWidgets
