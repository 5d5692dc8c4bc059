// The pen of a GDI draw surface.
#include "Orvik/Graphics/Pen.h"

#include "Orvik/Graphics/GdiRectangle.h"
#include "Orvik/Graphics/Rasterizer.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

namespace Orvik::Graphics {

namespace {

// The GDI pen style of each line style, indexed by it.
constexpr UINT kPenStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
static_assert(std::size(kPenStyles) == LineStyle::kDashDotDot + 1);

bool IsLineStyle(int style) { return style >= LineStyle::kSolid && style <= LineStyle::kDashDotDot; }

// Colour and style of the pen selected in `dc`: black and solid when there is none; only the
// styles dash to dash-dot-dot are kept, anything else reads as solid.
void ReadSelectedPen(HDC dc, CColor& color, int& style) {
    LOGPEN pen{};
    HGDIOBJ selected = GetCurrentObject(dc, OBJ_PEN);
    if (selected == nullptr || GetObject(selected, sizeof(pen), &pen) != sizeof(pen)) {
        color = CColor();
        style = LineStyle::kSolid;
        return;
    }
    color = CColor::FromColorRef(pen.lopnColor);
    // The pen styles dash to dash-dot-dot have the numbers of the line styles of the same name.
    static_assert(PS_DASH == LineStyle::kDash && PS_DASHDOTDOT == LineStyle::kDashDotDot);
    style = pen.lopnStyle >= PS_DASH && pen.lopnStyle <= PS_DASHDOTDOT ? static_cast<int>(pen.lopnStyle)
                                                                       : LineStyle::kSolid;
}

// The pixels of a device context in logical coordinates, for the anti-aliased routines.
class CGdiPixels {
public:
    CGdiPixels(HDC dc, COLORREF color) : m_dc(dc), m_color(color) {}

    int GetOpacity() const { return 255; }
    void Blend(int x, int y, int alpha) {
        const COLORREF current = GetPixel(m_dc, x, y);
        // Each channel moves toward the colour by floor((k - c) * a / 256).
        const auto blendChannel = [alpha](int c, int k) { return static_cast<BYTE>(c + (((k - c) * alpha) >> 8)); };
        SetPixel(m_dc, x, y,
                 RGB(blendChannel(GetRValue(current), GetRValue(m_color)),
                     blendChannel(GetGValue(current), GetGValue(m_color)),
                     blendChannel(GetBValue(current), GetBValue(m_color))));
    }
    void Write(int x, int y) { SetPixel(m_dc, x, y, m_color); }

private:
    HDC m_dc;
    COLORREF m_color;
};

// The clip box as inclusive float bounds; right and bottom are not taken below 0.
Rasterizer::CFloatBounds GetClipBounds(HDC dc) {
    RECT box{};
    GetClipBox(dc, &box);
    return {static_cast<float>(box.left), static_cast<float>(std::max(box.right - 1, 0)), static_cast<float>(box.top),
            static_cast<float>(std::max(box.bottom - 1, 0))};
}

} // namespace

CPen::CPen(HDC dc) : m_dc(dc) { ReadSelectedPen(m_dc, m_color, m_style); }

CPen::~CPen() {
    if (m_originalPen != nullptr && IsOwnedBySaveOrSelf(GetCurrentObject(m_dc, OBJ_PEN)))
        SelectObject(m_dc, m_originalPen);
    while (!m_savedPens.empty())
        Restore();
    if (m_ownPen != nullptr)
        Restore();
}

bool CPen::IsOwnedBySaveOrSelf(HGDIOBJ pen) const {
    if (pen == nullptr)
        return false;
    return pen == m_ownPen || std::find(m_savedPens.begin(), m_savedPens.end(), pen) != m_savedPens.end();
}

void CPen::RecreatePen() {
    HPEN old = m_ownPen;
    const bool keepOld = old != nullptr && !m_savedPens.empty() && m_savedPens.back() == old;
    LOGPEN description{kPenStyles[m_style], {1, 0}, m_color.ToColorRef()};
    m_ownPen = CreatePenIndirect(&description);
    HGDIOBJ replaced = SelectObject(m_dc, m_ownPen);
    if (m_originalPen == nullptr && !IsOwnedBySaveOrSelf(replaced))
        m_originalPen = replaced;
    if (old != nullptr && !keepOld)
        DeleteObject(old);
}

void CPen::SetColor(const CColor& color) {
    if (GetColor() == color)
        return;
    m_color = color;
    RecreatePen();
}

void CPen::SetStyle(int style) {
    if (!IsLineStyle(style) || GetStyle() == style)
        return;
    m_style = style;
    RecreatePen();
}

CColor CPen::GetColor() const {
    CColor color;
    int style = 0;
    ReadSelectedPen(m_dc, color, style);
    return color;
}

int CPen::GetStyle() const {
    CColor color;
    int style = 0;
    ReadSelectedPen(m_dc, color, style);
    return style;
}

void CPen::Save() { m_savedPens.push_back(m_ownPen); }

void CPen::Restore() {
    if (m_savedPens.empty()) {
        // A restore without a save: a pen still selected cannot be deleted (GDI refuses), so it
        // stays this object's own pen rather than being lost.
        if (m_ownPen != nullptr && GetCurrentObject(m_dc, OBJ_PEN) != m_ownPen) {
            DeleteObject(m_ownPen);
            m_ownPen = nullptr;
        }
        return;
    }
    HPEN saved = m_savedPens.back();
    m_savedPens.pop_back();
    if (saved != m_ownPen && m_ownPen != nullptr)
        DeleteObject(m_ownPen);
    m_ownPen = saved;
    // Anti-aliased drawing and the next pen use the restored values, as GDI lines do.
    ReadSelectedPen(m_dc, m_color, m_style);
}

void CPen::DrawLine(const CFloatPoint& from, const CFloatPoint& to) {
    CGdiPixels pixels(m_dc, m_color.ToColorRef());
    Rasterizer::DrawAntiAliasedLine(pixels, GetClipBounds(m_dc), from, to);
}

void CPen::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) {
    MoveToEx(m_dc, from.x, from.y, nullptr);
    LineTo(m_dc, to.x, to.y);
}

void CPen::DrawPolyline(const CFloatPoint* points, int count) {
    CGdiPixels pixels(m_dc, m_color.ToColorRef());
    Rasterizer::DrawAntiAliasedPolyline(pixels, GetClipBounds(m_dc), points, count);
}

void CPen::DrawPolyline(const Core::C2DPoint* points, int count) {
    if (points == nullptr || count <= 0)
        return;
    std::vector<POINT> gdiPoints(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        gdiPoints[static_cast<size_t>(i)] = {points[i].x, points[i].y};
    Polyline(m_dc, gdiPoints.data(), count);
}

void CPen::DrawPoint(const CFloatPoint& point) {
    CGdiPixels pixels(m_dc, m_color.ToColorRef());
    Rasterizer::DrawAntiAliasedPoint(pixels, GetClipBounds(m_dc), point);
}

void CPen::DrawPoint(const Core::C2DPoint& point) {
    MoveToEx(m_dc, point.x, point.y, nullptr);
    LineTo(m_dc, point.x, point.y == INT_MAX ? point.y : point.y + 1);
}

void CPen::DrawPoints(const CFloatPoint* points, int count) {
    CGdiPixels pixels(m_dc, m_color.ToColorRef());
    Rasterizer::DrawAntiAliasedPoints(pixels, GetClipBounds(m_dc), points, count);
}

void CPen::DrawPoints(const Core::C2DPoint* points, int count) {
    if (points == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        DrawPoint(points[i]);
}

void CPen::DrawRectangle(const Core::C2DRectangle& rectangle) {
    HGDIOBJ previous = SelectObject(m_dc, GetStockObject(NULL_BRUSH));
    const RECT rect = ToGdiRect(rectangle);
    Rectangle(m_dc, rect.left, rect.top, rect.right, rect.bottom);
    SelectObject(m_dc, previous);
}

} // namespace Orvik::Graphics
