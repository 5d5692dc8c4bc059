// The line styles a draw surface's pen knows: the ints that IDrawSurface::SetLineStyle takes, as
// skins and graphics pass them; any other value keeps the style in use.
#pragma once

namespace Orvik::Graphics::LineStyle {

enum ELineStyle : int { kSolid = 0, kDash = 1, kDot = 2, kDashDot = 3, kDashDotDot = 4 };

} // namespace Orvik::Graphics::LineStyle
