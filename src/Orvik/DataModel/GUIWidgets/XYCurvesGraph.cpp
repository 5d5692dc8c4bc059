// The XY curves graph widget: its graphics connected last when built and first disconnected.
#include "Orvik/DataModel/GUIWidgets/XYCurvesGraph.h"

namespace Orvik::DataModel::GUIWidgets {

CXYCurvesViewer::CXYCurvesViewer(Controls::IConstCurveObject& xCurve, Controls::IConstCurveObject& yCurve)
    : m_xViewer(xCurve), m_yViewer(yCurve) {
    ConnectGraphics();
    SetMouseSensitive(false);
}

CXYCurvesViewer::~CXYCurvesViewer() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
