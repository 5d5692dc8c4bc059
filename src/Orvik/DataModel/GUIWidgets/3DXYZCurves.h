// The 3D x/y curves: one curve plotted against another in a 3D view. Two curve viewers sample two
// model curves over the same number of positions; the first gives x, the second y, and the mean of
// the two sampling positions z. It draws the line and a half-transparent band down to the curves'
// default positions.
#pragma once

#include "Orvik/DataModel/Controls/CurveViewer.h"
#include "Orvik/DataModel/GUIWidgets/CurveGraphDrawing.h"
#include "Orvik/GUI/OpenGL/3DObjectBase.h"

#include <cstdint>

namespace Orvik::DataModel::GUIWidgets {

// Both curves must outlive the object, or be replaced through the viewers' Connect before they
// go. A change of either curve, of its configuration, of the colour or of the positions count
// raises the changed event while the object is visible.
class C3DXYZCurves : public GUI::OpenGL::C3DObjectBase, public virtual GUI::OpenGL::I3DObject {
public:
    static constexpr int kDefaultPositionsCount = 1024;
    // The most positions one frame samples, whatever count is set: a count from a skin or a param
    // cannot make a frame loop for ever.
    static constexpr int kMostPositionsDrawn = kMaxSamplesPerPaint;

    C3DXYZCurves(Controls::IConstCurveObject& xCurve, Controls::IConstCurveObject& yCurve);
    ~C3DXYZCurves() override;

    Controls::CCurveViewer& GetXViewer() { return m_xViewer; }
    Controls::CCurveViewer& GetYViewer() { return m_yViewer; }

    void SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    std::uint8_t GetRed() const { return m_colour[0]; }
    std::uint8_t GetGreen() const { return m_colour[1]; }
    std::uint8_t GetBlue() const { return m_colour[2]; }
    // Nothing is drawn below 2; the count is kept as set.
    void SetPositionsCount(int count);
    int GetPositionsCount() const { return m_positionsCount; }

protected:
    void DrawContent() override;

private:
    Controls::CCurveViewer m_xViewer;
    Controls::CCurveViewer m_yViewer;
    std::uint8_t m_colour[3] = {0, 0, 0};
    int m_positionsCount = kDefaultPositionsCount;
};

} // namespace Orvik::DataModel::GUIWidgets
