// HSV interpolation between two colours and the RGB and HSV conversions.
#include "Orvik/Graphics/HSVGradient.h"

#include "Orvik/Core/FloatToInt.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace Orvik::Graphics {

namespace {

// 1 / 255, as the float forms have always scaled the value.
constexpr float kHSVValueToUnit = 0.003921569f;

// Truncation saturates before the clamp because converting an out-of-range float to int directly
// is undefined. 254.9 becomes 254, and 300 becomes 255.
std::uint8_t ToHSVColorByte(float component) {
    return static_cast<std::uint8_t>(std::clamp(Core::SaturatingTruncateToInt(component), 0, 255));
}

// Hue is interpolated as a plain number, not along the shorter way round the circle: from 5.5 to
// 0.5 the midpoint is 3, cyan, rather than red.
float InterpolateHSV(float low, float high, float x) { return low + (high - low) * x; }

using CHSVComponents = std::array<float, 3>; // red, green, blue

// The components of a hue, saturation and value, in the value's unit; none for a hue outside
// [0, 6) (NaN included: the comparison comes before the hue is truncated to its sector).
std::optional<CHSVComponents> ComputeHSVComponents(float hue, float saturation, float value) {
    // Grey has no meaningful hue, so this test comes before the range check and accepts any hue.
    if (saturation == 0.0f)
        return CHSVComponents{value, value, value};
    if (!(hue >= 0.0f && hue < 6.0f))
        return std::nullopt;
    // p is the smallest component and q the distance from it to the largest. Saturation 0.5 and
    // value 200 give p = 100 and q = 100; at hue 1.5 the result is red 150, green 200, blue 100.
    const float p = (1.0f - saturation) * value;
    const float q = value - p;
    // In even sectors the middle component rises from p to the value, in odd ones it falls back,
    // so neighbouring sectors meet without a jump: at hue 1 red still equals the value.
    switch (static_cast<int>(hue)) {
    case 0:
        return CHSVComponents{value, q * hue + p, p};
    case 1:
        return CHSVComponents{q * (2.0f - hue) + p, value, p};
    case 2:
        return CHSVComponents{p, value, q * (hue - 2.0f) + p};
    case 3:
        return CHSVComponents{p, q * (4.0f - hue) + p, value};
    case 4:
        return CHSVComponents{q * (hue - 4.0f) + p, p, value};
    default:
        return CHSVComponents{value, p, q * (6.0f - hue) + p};
    }
}

} // namespace

void CHSVGradient::RGBToHSV(const CColor& color, float* hue, float* saturation, float* value) {
    const int maximum = std::max({color.red, color.green, color.blue});
    const int minimum = std::min({color.red, color.green, color.blue});
    // Black and, below, grey return early because the divisions by maximum and difference would
    // otherwise be by zero.
    if (maximum == 0) {
        *hue = *saturation = *value = 0.0f;
        return;
    }
    *value = static_cast<float>(maximum);
    if (maximum == minimum) {
        *hue = *saturation = 0.0f;
        return;
    }
    const float difference = static_cast<float>(maximum - minimum);
    *saturation = difference / static_cast<float>(maximum);
    // The quotient lies in -1 to 1 and is shifted to the sector of the largest component. Only the
    // red case can go negative: (255, 0, 51) gives -0.2, which wraps to 5.8.
    float h;
    if (maximum == color.red)
        h = static_cast<float>(color.green - color.blue) / difference;
    else if (maximum == color.green)
        h = static_cast<float>(color.blue - color.red) / difference + 2.0f;
    else
        h = static_cast<float>(color.red - color.green) / difference + 4.0f;
    *hue = h < 0.0f ? h + 6.0f : h;
}

void CHSVGradient::HSVToRGB(float hue, float saturation, float value, CColor* out) {
    if (const std::optional<CHSVComponents> components = ComputeHSVComponents(hue, saturation, value))
        *out = CColor(ToHSVColorByte((*components)[0]), ToHSVColorByte((*components)[1]),
                      ToHSVColorByte((*components)[2]));
}

// The output needs room for three floats and is left untouched when the hue is out of range.
void CHSVGradient::HSVToRGBFloat(float hue, float saturation, float value, float* out) {
    if (const std::optional<CHSVComponents> components = ComputeHSVComponents(hue, saturation, value))
        std::copy(components->begin(), components->end(), out);
}

// An x outside 0 to 1 can push the hue out of range: hues 0 and 5 at x = 1.25 give 6.25, and a
// saturated colour then leaves the output as it was.
void CHSVGradient::GetColorAt(float x, CColor* out) const {
    HSVToRGB(InterpolateHSV(lowHue, highHue, x), InterpolateHSV(lowSaturation, highSaturation, x),
             InterpolateHSV(lowValue, highValue, x), out);
}

// Only the value is scaled to the unit range; all three components are proportional to it, so they
// follow.
void CHSVGradient::GetFloatColorAt(float x, float* out) const {
    HSVToRGBFloat(InterpolateHSV(lowHue, highHue, x), InterpolateHSV(lowSaturation, highSaturation, x),
                  InterpolateHSV(lowValue, highValue, x) * kHSVValueToUnit, out);
}

} // namespace Orvik::Graphics
