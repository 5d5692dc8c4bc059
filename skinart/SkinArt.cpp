// The pictures of the default skin, drawn from geometry at build time: the knob's film strip, the
// button faces and their "_hover" variants, written as PNG files into the skin folder given on the
// command line. Every pixel is a pure function of its position, so the files are the same bytes on
// every run.
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A straight-alpha colour with components from 0 to 1.
struct SColour {
    double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
};

constexpr SColour Rgb(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

SColour Lighter(const SColour& colour, double amount) {
    return {std::min(1.0, colour.r + amount), std::min(1.0, colour.g + amount), std::min(1.0, colour.b + amount),
            colour.a};
}

SColour Mix(const SColour& from, const SColour& to, double t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

// `top` painted over `bottom` with the share `coverage` of the pixel (straight alpha both sides).
SColour Over(const SColour& bottom, const SColour& top, double coverage) {
    const double topAlpha = top.a * std::clamp(coverage, 0.0, 1.0);
    const double alpha = topAlpha + bottom.a * (1.0 - topAlpha);
    if (alpha <= 0.0)
        return {};
    auto blend = [&](double t, double b) { return (t * topAlpha + b * bottom.a * (1.0 - topAlpha)) / alpha; };
    return {blend(top.r, bottom.r), blend(top.g, bottom.g), blend(top.b, bottom.b), alpha};
}

// The colour of one point of a picture, in pixel units with (0, 0) the top-left corner of the
// picture's first pixel.
using CShader = std::function<SColour(double x, double y)>;

// Edges are anti-aliased by averaging a grid of samples inside each pixel.
constexpr int kSamplesPerAxis = 4;

// One picture: width × height pixels, 8-bit RGBA rows.
struct SPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

std::uint8_t Channel(double value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }

// Draws rows [top, top + height) of `picture` with `shader`, whose y is relative to `top`.
void Paint(SPicture& picture, int top, int height, const CShader& shader) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // The samples are averaged premultiplied, so a transparent sample adds no colour.
            double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
            for (int sy = 0; sy < kSamplesPerAxis; ++sy)
                for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
                    const SColour sample = shader(x + (sx + 0.5) / kSamplesPerAxis, y + (sy + 0.5) / kSamplesPerAxis);
                    r += sample.r * sample.a;
                    g += sample.g * sample.a;
                    b += sample.b * sample.a;
                    a += sample.a;
                }
            constexpr double samples = kSamplesPerAxis * kSamplesPerAxis;
            std::uint8_t* pixel = &picture.rgba[4 * (static_cast<std::size_t>(top + y) * picture.width + x)];
            pixel[0] = Channel(a > 0.0 ? r / a : 0.0);
            pixel[1] = Channel(a > 0.0 ? g / a : 0.0);
            pixel[2] = Channel(a > 0.0 ? b / a : 0.0);
            pixel[3] = Channel(a / samples);
        }
}

// A vertical film strip of `frames` frames of width × height, frame i drawn by shaders(i).
SPicture FilmStrip(int width, int height, int frames, const std::function<CShader(int)>& shaders) {
    SPicture picture{width, height * frames, {}};
    picture.rgba.assign(static_cast<std::size_t>(4) * width * height * frames, 0);
    for (int frame = 0; frame < frames; ++frame)
        Paint(picture, frame * height, height, shaders(frame));
    return picture;
}

// The PNG file, without time or text chunks so that its bytes depend on the pixels only.
bool WritePng(const std::string& path, const SPicture& picture) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "skinart: cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_compression_level(png, 9);
        png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < picture.height; ++y)
            png_write_row(png, &picture.rgba[4 * static_cast<std::size_t>(y) * picture.width]);
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "skinart: failed writing %s\n", path.c_str());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Geometry: signed distances (negative inside) turned into coverage of a one-pixel-soft edge.

double Coverage(double signedDistance) { return std::clamp(0.5 - signedDistance, 0.0, 1.0); }

// A rectangle with rounded corners, given by its edges.
double RoundedRectangleDistance(double x, double y, double left, double top, double right, double bottom,
                                double radius) {
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    const double dx = x - cx, dy = y - cy;
    if (x >= left + radius && x <= right - radius)
        return std::max(top - y, y - bottom);
    if (y >= top + radius && y <= bottom - radius)
        return std::max(left - x, x - right);
    return std::sqrt(dx * dx + dy * dy) - radius;
}

// The segment from (x0, y0) to (x1, y1) drawn with round ends, `width` wide.
double SegmentDistance(double x, double y, double x0, double y0, double x1, double y1, double width) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double px = x0 + t * dx - x, py = y0 + t * dy - y;
    return std::sqrt(px * px + py * py) - width / 2.0;
}

// ---------------------------------------------------------------------------------------------
// The knob: a dark cap with a pointer, inside a track whose lit arc follows the value.

constexpr int kKnobSize = 44;
constexpr int kKnobFrames = 64;
// The sweep, in radians clockwise from straight up: from 7 o'clock to 5 o'clock.
constexpr double kKnobSweepStart = -0.75 * std::numbers::pi;
constexpr double kKnobSweep = 1.5 * std::numbers::pi;

struct SKnobLook {
    SColour track;
    SColour arc;
    SColour capTop;
    SColour capBottom;
    SColour pointer;
};

const SKnobLook kKnobLook{Rgb(46, 50, 58), Rgb(70, 190, 240), Rgb(92, 97, 108), Rgb(40, 43, 50), Rgb(236, 238, 242)};

SKnobLook HoverLook(const SKnobLook& look) {
    return {Lighter(look.track, 0.06), Lighter(look.arc, 0.12), Lighter(look.capTop, 0.08),
            Lighter(look.capBottom, 0.06), Rgb(255, 255, 255)};
}

CShader KnobShader(const SKnobLook& look, double value) {
    return [look, value](double x, double y) {
        const double centre = kKnobSize / 2.0;
        const double dx = x - centre, dy = y - centre;
        const double radius = std::sqrt(dx * dx + dy * dy);
        // Clockwise from straight up, in -pi .. pi.
        const double angle = std::atan2(dx, -dy);
        const double valueAngle = kKnobSweepStart + value * kKnobSweep;
        SColour colour;

        // The track: a ring over the sweep, lit from its start to the value.
        constexpr double trackInner = 17.5, trackOuter = 21.0;
        const double ringDistance = std::max(trackInner - radius, radius - trackOuter);
        if (angle >= kKnobSweepStart && angle <= kKnobSweepStart + kKnobSweep) {
            const SColour& ring = angle <= valueAngle ? look.arc : look.track;
            colour = Over(colour, ring, Coverage(ringDistance));
        }

        // The cap, lit from above, with a thin light rim.
        constexpr double capRadius = 14.5;
        const SColour cap = Mix(look.capTop, look.capBottom, std::clamp((y - (centre - capRadius)) / 29.0, 0.0, 1.0));
        colour = Over(colour, Rgb(12, 13, 16, 0.6), Coverage(radius - capRadius - 1.2));
        colour = Over(colour, Lighter(cap, 0.12), Coverage(radius - capRadius));
        colour = Over(colour, cap, Coverage(radius - (capRadius - 1.0)));

        // The pointer, from near the centre to near the cap's edge.
        const double sx = std::sin(valueAngle), sy = -std::cos(valueAngle);
        colour = Over(colour, look.pointer,
                      Coverage(SegmentDistance(x, y, centre + 5.0 * sx, centre + 5.0 * sy, centre + 12.0 * sx,
                                               centre + 12.0 * sy, 2.6)));
        return colour;
    };
}

SPicture Knob(const SKnobLook& look) {
    return FilmStrip(kKnobSize, kKnobSize, kKnobFrames,
                     [&look](int frame) { return KnobShader(look, frame / double(kKnobFrames - 1)); });
}

// ---------------------------------------------------------------------------------------------
// Button faces: a rounded plate with a soft top light; the latching one lights up when on.

struct SPlateLook {
    SColour border;
    SColour fillTop;
    SColour fillBottom;
};

const SPlateLook kPlateOff{Rgb(88, 94, 106), Rgb(66, 70, 80), Rgb(44, 47, 54)};
const SPlateLook kPlateOn{Rgb(110, 200, 245), Rgb(52, 140, 190), Rgb(30, 96, 140)};
const SPlateLook kPlatePushed{Rgb(70, 76, 86), Rgb(36, 38, 44), Rgb(50, 54, 62)};

SPlateLook HoverLook(const SPlateLook& look) {
    return {Lighter(look.border, 0.12), Lighter(look.fillTop, 0.07), Lighter(look.fillBottom, 0.05)};
}

constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 20;
constexpr double kPlateRadius = 4.0;

// `mark` adds a picture over the plate (the menu's arrow, the menu button's bars); null for none.
CShader PlateShader(const SPlateLook& look, int width, int height, const CShader& mark) {
    return [look, width, height, mark](double x, double y) {
        const double outer = RoundedRectangleDistance(x, y, 0.5, 0.5, width - 0.5, height - 0.5, kPlateRadius);
        const double inner = RoundedRectangleDistance(x, y, 1.5, 1.5, width - 1.5, height - 1.5, kPlateRadius - 1.0);
        const SColour fill = Mix(look.fillTop, look.fillBottom, std::clamp(y / height, 0.0, 1.0));
        SColour colour = Over({}, look.border, Coverage(outer));
        colour = Over(colour, fill, Coverage(inner));
        if (mark)
            colour = Over(colour, mark(x, y), 1.0);
        return colour;
    };
}

// A small downward triangle near the right edge: the param menu button's sign.
CShader DropArrow(int width, int height, const SColour& colour) {
    return [width, height, colour](double x, double y) {
        const double cx = width - 10.0, cy = height / 2.0 + 1.0;
        // The triangle (cx - 4, cy - 2), (cx + 4, cy - 2), (cx, cy + 3) as the largest of its
        // three edge distances.
        const double top = (cy - 2.0) - y;
        const double slope = std::hypot(5.0, 4.0);
        const double right = ((x - cx) * 5.0 + (y - (cy + 3.0)) * 4.0) / slope;
        const double left = (-(x - cx) * 5.0 + (y - (cy + 3.0)) * 4.0) / slope;
        SColour mark = colour;
        mark.a *= Coverage(std::max({top, right, left}));
        return mark;
    };
}

// Three bars: the sign of the editor's menu.
CShader MenuBars(int width, int height, const SColour& colour) {
    return [width, height, colour](double x, double y) {
        double distance = 1e9;
        for (int bar = -1; bar <= 1; ++bar) {
            const double by = height / 2.0 + 4.5 * bar;
            distance = std::min(distance, SegmentDistance(x, y, width / 2.0 - 6.0, by, width / 2.0 + 6.0, by, 2.0));
        }
        SColour mark = colour;
        mark.a *= Coverage(distance);
        return mark;
    };
}

const SColour kMarkColour = Rgb(220, 224, 232);

// Two frames, off then on, for a latching two-position param.
SPicture LatchButton(bool hover) {
    return FilmStrip(kButtonWidth, kButtonHeight, 2, [hover](int frame) {
        const SPlateLook& look = frame == 0 ? kPlateOff : kPlateOn;
        return PlateShader(hover ? HoverLook(look) : look, kButtonWidth, kButtonHeight, nullptr);
    });
}

// Two equal frames: a trigger changes its value on every click, and its face must not flip.
SPicture PushButton(const SPlateLook& look) {
    return FilmStrip(kButtonWidth, kButtonHeight, 2,
                     [&look](int) { return PlateShader(look, kButtonWidth, kButtonHeight, nullptr); });
}

SPicture DropDown(const SPlateLook& look) {
    return FilmStrip(kButtonWidth, kButtonHeight, 1, [&look](int) {
        return PlateShader(look, kButtonWidth, kButtonHeight, DropArrow(kButtonWidth, kButtonHeight, kMarkColour));
    });
}

constexpr int kMenuButtonWidth = 28;

SPicture MenuButton(const SPlateLook& look) {
    return FilmStrip(kMenuButtonWidth, kButtonHeight, 1, [&look](int) {
        return PlateShader(look, kMenuButtonWidth, kButtonHeight,
                           MenuBars(kMenuButtonWidth, kButtonHeight, kMarkColour));
    });
}

// ---------------------------------------------------------------------------------------------
// The show/hide box: empty when the curve is hidden, filled with a tick when it is shown.

constexpr int kCheckSize = 14;

SPicture CheckBox() {
    return FilmStrip(kCheckSize, kCheckSize, 2, [](int frame) -> CShader {
        return [frame](double x, double y) {
            const double outer = RoundedRectangleDistance(x, y, 1.0, 1.0, kCheckSize - 1.0, kCheckSize - 1.0, 3.0);
            const double inner = RoundedRectangleDistance(x, y, 2.0, 2.0, kCheckSize - 2.0, kCheckSize - 2.0, 2.0);
            SColour colour = Over({}, Rgb(110, 118, 132), Coverage(outer));
            colour = Over(colour, frame == 0 ? Rgb(30, 33, 39) : Rgb(200, 206, 216), Coverage(inner));
            if (frame == 1) {
                const double tick = std::min(SegmentDistance(x, y, 4.0, 7.5, 6.2, 9.8, 1.8),
                                             SegmentDistance(x, y, 6.2, 9.8, 10.2, 4.4, 1.8));
                colour = Over(colour, Rgb(22, 25, 30), Coverage(tick));
            }
            return colour;
        };
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: skinart <skin folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct SOutput {
        const char* name;
        SPicture picture;
    };
    const std::array<SOutput, 11> outputs = {{
        {"knob.png", Knob(kKnobLook)},
        {"knob_hover.png", Knob(HoverLook(kKnobLook))},
        {"latch.png", LatchButton(false)},
        {"latch_hover.png", LatchButton(true)},
        {"push.png", PushButton(kPlateOff)},
        {"push_hover.png", PushButton(HoverLook(kPlateOff))},
        {"push_pushed.png", PushButton(kPlatePushed)},
        {"dropdown.png", DropDown(kPlateOff)},
        {"dropdown_hover.png", DropDown(HoverLook(kPlateOff))},
        {"menu.png", MenuButton(kPlateOff)},
        {"check.png", CheckBox()},
    }};
    for (const SOutput& output : outputs)
        if (!WritePng(folder + "/" + output.name, output.picture))
            return 1;
    return 0;
}
