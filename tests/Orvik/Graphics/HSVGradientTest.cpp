// The RGB and HSV conversions and the gradient, against the reference numbers of the colour scales.
#include "Orvik/Graphics/HSVGradient.h"

#include <gtest/gtest.h>

#include <limits>

using Orvik::Graphics::CColor;
using Orvik::Graphics::CHSVGradient;

namespace {

// NaN fails every ordered comparison, so a range check has to be written to reject it; the rows
// below pin that down.
constexpr float kHSVNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kHSVInfinity = std::numeric_limits<float>::infinity();

// Comparing colours as text, such as "0, 255, 127", makes a failed check print the channels.
std::string HSVColorText(const CColor& color) {
    return std::to_string(color.red) + ", " + std::to_string(color.green) + ", " + std::to_string(color.blue);
}

} // namespace

TEST(HSVGradient, ConvertsRGBToHSV) {
    struct SCase {
        CColor color;
        float hue;
        float saturation;
        float value;
    };
    // Hue runs from 0 up to 6, one unit per 60 degrees, saturation from 0 to 1 and value from 0 to
    // 255. For 200, 100, 50 the spread is 150: hue (100 - 50) / 150, saturation 150 / 200, value
    // 200. A negative hue is raised by 6, as for 255, 0, 128.
    const SCase cases[] = {
        {{0, 0, 0}, 0.0f, 0.0f, 0.0f},
        {{128, 128, 128}, 0.0f, 0.0f, 128.0f},
        {{255, 0, 0}, 0.0f, 1.0f, 255.0f},
        {{0, 255, 0}, 2.0f, 1.0f, 255.0f},
        {{0, 0, 255}, 4.0f, 1.0f, 255.0f},
        {{255, 0, 128}, 6.0f - 128.0f / 255.0f, 1.0f, 255.0f}, // about 5.498
        {{255, 255, 0}, 1.0f, 1.0f, 255.0f},                   // red and green tie: red's formula
        {{0, 200, 200}, 3.0f, 1.0f, 200.0f},                   // green and blue tie: green's formula
        {{200, 100, 50}, 50.0f / 150.0f, 0.75f, 200.0f},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(HSVColorText(test.color));
        // -1 is no valid result, so an output left unwritten fails.
        float hue = -1.0f;
        float saturation = -1.0f;
        float value = -1.0f;
        CHSVGradient::RGBToHSV(test.color, &hue, &saturation, &value);
        EXPECT_NEAR(hue, test.hue, 1e-5f);
        EXPECT_NEAR(saturation, test.saturation, 1e-6f);
        EXPECT_FLOAT_EQ(value, test.value);
    }
}

TEST(HSVGradient, ConvertsHSVToRGBWithTruncationAndSaturation) {
    struct SCase {
        const char* name;
        float hue;
        float saturation;
        float value;
        CColor expected;
    };
    const CColor untouched(1, 2, 3);
    // The whole part of the hue picks the sector. In the sector 3 row, red is 200 x (1 - 0.5) =
    // 100, blue is the value 200, and green has gone a quarter of the way from 200 down to 100:
    // 175. Fractions are cut off, so 127.5 gives 127. A NaN channel ends as 0 and an infinite one
    // as 255.
    const SCase cases[] = {
        {"grey truncates", 0.0f, 0.0f, 200.9f, {200, 200, 200}},
        {"sector 2", 2.5f, 1.0f, 255.0f, {0, 255, 127}},
        {"sector 0", 0.5f, 1.0f, 255.0f, {255, 127, 0}},
        {"sector 1", 1.5f, 1.0f, 200.0f, {100, 200, 0}},
        {"sector 3", 3.25f, 0.5f, 200.0f, {100, 175, 200}},
        {"sector 4", 4.5f, 1.0f, 255.0f, {127, 0, 255}},
        {"sector 5", 5.498f, 1.0f, 255.0f, {255, 0, 128}},
        {"hue 6 is outside", 6.0f, 1.0f, 255.0f, untouched},
        {"negative hue is outside", -0.001f, 1.0f, 255.0f, untouched},
        {"NaN hue is outside", kHSVNaN, 1.0f, 255.0f, untouched},
        {"grey ignores the hue", kHSVNaN, 0.0f, 10.0f, {10, 10, 10}},
        // Out-of-range inputs saturate instead of wrapping.
        {"value above 255", 0.0f, 0.0f, 300.0f, {255, 255, 255}},
        {"negative value", 0.0f, 0.0f, -4.0f, {0, 0, 0}},
        {"saturation above 1", 0.5f, 2.0f, 200.0f, {200, 0, 0}},
        {"infinite value (p is 0 x infinity: NaN)", 0.5f, 1.0f, kHSVInfinity, {255, 0, 0}},
        {"NaN value", 0.5f, 1.0f, kHSVNaN, {0, 0, 0}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Starts as a colour no conversion here produces, so the rows outside the hue range prove
        // that nothing was written.
        CColor color = untouched;
        CHSVGradient::HSVToRGB(test.hue, test.saturation, test.value, &color);
        EXPECT_EQ(HSVColorText(color), HSVColorText(test.expected));
    }
}

TEST(HSVGradient, ConvertsHSVToUnitFloats) {
    float out[3] = {-1.0f, -1.0f, -1.0f};
    CHSVGradient::HSVToRGBFloat(2.5f, 1.0f, 1.0f, out);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 1.0f);
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    CHSVGradient::HSVToRGBFloat(0.0f, 0.0f, 0.25f, out);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[2], 0.25f);
    // Hue 7 is out of range and leaves the array alone, so the 0.25 checked next is still the grey
    // of the call before; keep the two in this order.
    CHSVGradient::HSVToRGBFloat(7.0f, 1.0f, 1.0f, out);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
}

TEST(HSVGradient, InterpolatesInHSV) {
    struct SCase {
        const char* name;
        CColor low;
        CColor high;
        float x;
        CColor expected;
    };
    // Hue, saturation and value are each interpolated in a straight line. Grey to red halfway
    // gives 0, 0.5 and 191.5, hence 191, 95, 95. Red to blue passes hue 2, green, and does not
    // take the shorter way round through magenta. At 3.0 the value is 128 + 3 x 127 = 509, which
    // is cut to 255.
    const SCase cases[] = {
        {"grey to red halfway", {128, 128, 128}, {255, 0, 0}, 0.5f, {191, 95, 95}},
        {"grey to red at the low end", {128, 128, 128}, {255, 0, 0}, 0.0f, {128, 128, 128}},
        {"grey to red at the high end", {128, 128, 128}, {255, 0, 0}, 1.0f, {255, 0, 0}},
        {"red to blue runs through green", {255, 0, 0}, {0, 0, 255}, 0.5f, {0, 255, 0}},
        // Positions come unclamped from model values.
        {"beyond the high end saturates", {128, 128, 128}, {255, 0, 0}, 3.0f, {255, 0, 0}},
        {"below the low end keeps within bytes", {0, 0, 0}, {255, 255, 255}, -1.0f, {0, 0, 0}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        CHSVGradient gradient;
        gradient.SetLowColor(test.low);
        gradient.SetHighColor(test.high);
        CColor color(1, 2, 3);
        gradient.GetColorAt(test.x, &color);
        EXPECT_EQ(HSVColorText(color), HSVColorText(test.expected));
    }
}

TEST(HSVGradient, DefaultRunsFromBlackToWhite) {
    CHSVGradient gradient;
    CColor color;
    gradient.GetColorAt(0.5f, &color);
    // Halfway is 127.5, truncated rather than rounded.
    EXPECT_EQ(HSVColorText(color), "127, 127, 127");
    float out[3] = {};
    gradient.GetFloatColorAt(1.0f, out);
    // The float path scales by this factor, close to 1/255, so the expectation repeats the product
    // instead of claiming exactly 1.
    EXPECT_FLOAT_EQ(out[0], 255.0f * 0.003921569f);
    gradient.SetLowColor({128, 128, 128});
    gradient.SetHighColor({255, 0, 0});
    // The setter converts at once, and the stored value keeps the 0 to 255 scale.
    EXPECT_FLOAT_EQ(gradient.lowValue, 128.0f);
    gradient.GetFloatColorAt(0.5f, out);
    // No truncation here: 191.5 and 95.75 survive, where the byte version of the same gradient
    // gives 191 and 95.
    EXPECT_FLOAT_EQ(out[0], 191.5f * 0.003921569f);
    EXPECT_FLOAT_EQ(out[1], 95.75f * 0.003921569f);
}
