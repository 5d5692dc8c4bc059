// A colour of the drawing operations, and its GDI value red | green << 8 | blue << 16.
#pragma once

#include "Platform/Win32.h"

#include <cstdint>

namespace Orvik::Graphics {

class CColor {
public:
    CColor() = default;
    CColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) : red(red), green(green), blue(blue) {}
    static CColor FromColorRef(COLORREF value) { return {GetRValue(value), GetGValue(value), GetBValue(value)}; }

    COLORREF ToColorRef() const { return RGB(red, green, blue); }
    bool operator==(const CColor& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const CColor& other) const { return !(*this == other); }

    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

} // namespace Orvik::Graphics
