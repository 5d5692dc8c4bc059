// Colour between a low and a high colour interpolated in hue, saturation and value, for the colour
// scales, colour maps and 3D colour surfaces of the skin widgets, and the two conversions between
// RGB and HSV they also use on their own.
//
// Hue is in [0, 6), sixths of the colour circle (0 red, 1 yellow, 2 green, 3 cyan, 4 blue,
// 5 magenta); saturation is in [0, 1]; value is in [0, 255] (in [0, 1] for the float forms).
#pragma once

#include "Orvik/Graphics/Color.h"

namespace Orvik::Graphics {

class CHSVGradient {
public:
    // From black to white.
    CHSVGradient() = default;

    // Ties between the largest components go to red, then to green.
    static void RGBToHSV(const CColor& color, float* hue, float* saturation, float* value);
    // Components are truncated toward zero; those that saturations out of range push below 0 or
    // above 255 (or that are NaN) become 0 or 255. A hue outside [0, 6), NaN included, leaves `out`
    // unchanged unless the saturation is 0.
    static void HSVToRGB(float hue, float saturation, float value, CColor* out);
    // The same, value and the three components of `out` (red, green, blue) in [0, 1], unconverted.
    static void HSVToRGBFloat(float hue, float saturation, float value, float* out);

    void SetLowColor(const CColor& color) { RGBToHSV(color, &lowHue, &lowSaturation, &lowValue); }
    void SetHighColor(const CColor& color) { RGBToHSV(color, &highHue, &highSaturation, &highValue); }
    // `x` is not clamped: callers pass 0 to 1 for low to high.
    void GetColorAt(float x, CColor* out) const;
    // Red, green and blue in [0, 1], for OpenGL.
    void GetFloatColorAt(float x, float* out) const;

    float lowHue = 0.0f;
    float lowSaturation = 0.0f;
    float lowValue = 0.0f;
    float highHue = 0.0f;
    float highSaturation = 0.0f;
    float highValue = 255.0f;
};

} // namespace Orvik::Graphics
