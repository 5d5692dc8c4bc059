// The line-drawing state of a GDI draw surface: the GDI pen its colour and line style produce, the
// stack of pens saved with the surface's states, and the line, point and rectangle drawing on its
// device context (whole pixels through GDI, sub-pixel forms in software over GetPixel/SetPixel).
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Orvik/Graphics/Color.h"
#include "Orvik/Graphics/FloatPoint.h"
#include "Orvik/Graphics/LineStyle.h"
#include "Platform/Win32.h"

#include <deque>

namespace Orvik::Graphics {

class CPen {
public:
    // Colour and style are those of the pen selected in the device context (black and solid
    // without one); no pen is created yet.
    explicit CPen(HDC dc);
    CPen(const CPen&) = delete;
    CPen& operator=(const CPen&) = delete;
    // Deletes every saved pen that differs from its own pen, and its own pen. When one of them is
    // still selected, the pen the device context had before this object's first pen goes back in
    // first, so the deletions take effect and the device context stays usable for its owner.
    virtual ~CPen();

    virtual void DrawLine(const CFloatPoint& from, const CFloatPoint& to);
    virtual void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to);
    virtual void DrawPolyline(const CFloatPoint* points, int count);
    virtual void DrawPolyline(const Core::C2DPoint* points, int count);
    virtual void DrawPoint(const CFloatPoint& point);
    virtual void DrawPoint(const Core::C2DPoint& point);
    virtual void DrawPoints(const CFloatPoint* points, int count);
    virtual void DrawPoints(const Core::C2DPoint* points, int count);
    // The outline only: the stock null brush is selected for the call.
    virtual void DrawRectangle(const Core::C2DRectangle& rectangle);

    // Each makes a new pen only when the value differs from that of the selected pen.
    void SetColor(const CColor& color);
    // One of LineStyle (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot); any other value keeps
    // the current style.
    void SetStyle(int style);
    // Read back from the pen selected in the device context.
    CColor GetColor() const;
    int GetStyle() const;

    // Follow SaveDC and RestoreDC: Save pushes the own pen (possibly null); Restore, called after
    // RestoreDC has selected the saved pen again, deletes the pen made since and takes the saved
    // one back, then reads colour and style from the pen now selected.
    void Save();
    void Restore();

    HPEN GetOwnPen() const { return m_ownPen; }

private:
    void RecreatePen();
    bool IsOwnedBySaveOrSelf(HGDIOBJ pen) const;

    HPEN m_ownPen = nullptr;
    HDC m_dc;
    CColor m_color;
    int m_style = LineStyle::kSolid;
    // The pen the device context held before this object's first pen replaced it.
    HGDIOBJ m_originalPen = nullptr;
    std::deque<HPEN> m_savedPens;
};

} // namespace Orvik::Graphics
