// Where the default skin's graph is in a picture of its editor, how its axes map frequencies and
// levels to pixels, and the colours of its curves: the probes of the skin's tests and of the host's
// editor picture.
#pragma once

#include "Platform/Desktop/Images.h"
#include "Platform/Win32.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace DefaultSkinTest {

// Where the skin's graph is and how its axes map values to pixels.
namespace Graph {

// The graph's size and the axes it shows.
constexpr int kGraphWidth = 640;
constexpr int kGraphHeight = 300;
constexpr double kMinFrequency = 10.0;
constexpr double kMaxFrequency = 22000.0;
constexpr double kMinLevel = -120.0;
constexpr double kMaxLevel = 0.0;
// The colour of the grid's origin lines (the axis defaults, 10 Hz and -120 dB).
constexpr COLORREF kOriginColour = RGB(0x3A, 0x42, 0x4E);
// The colours of the channels' curves and of track 1, another instance's spectrum.
constexpr COLORREF kChannel1Colour = RGB(0x3E, 0xC6, 0xFF);
constexpr COLORREF kChannel2Colour = RGB(0xFF, 0x8A, 0x4C);
constexpr COLORREF kTrack1Colour = RGB(0xD8, 0xDC, 0xE4);

// The column of a frequency on the log axis.
inline int FrequencyColumn(double frequency) {
    return static_cast<int>(
        std::log(frequency / kMinFrequency) / std::log(kMaxFrequency / kMinFrequency) * (kGraphWidth - 1) + 0.5);
}
inline double ColumnFrequency(int column) {
    return kMinFrequency * std::pow(kMaxFrequency / kMinFrequency, column / double(kGraphWidth - 1));
}
inline double LevelRow(double level) {
    return (kGraphHeight - 1) - (level - kMinLevel) / (kMaxLevel - kMinLevel) * (kGraphHeight - 1);
}

// Near enough to `colour` for the rasteriser's anti-aliasing of a line's own pixels.
inline bool IsNear(COLORREF pixel, COLORREF colour, int tolerance = 24) {
    return std::abs(GetRValue(pixel) - GetRValue(colour)) <= tolerance &&
           std::abs(GetGValue(pixel) - GetGValue(colour)) <= tolerance &&
           std::abs(GetBValue(pixel) - GetBValue(colour)) <= tolerance;
}

// The graph's top-left pixel: the top of the grid's vertical origin line, the longest run of its
// colour in the picture.
inline std::optional<POINT> FindGraph(const Platform::Desktop::SImage& image) {
    std::optional<POINT> found;
    int longest = 0;
    for (int x = 0; x < image.width; ++x)
        for (int y = 0, run = 0; y < image.height; ++y) {
            run = image.At(x, y) == kOriginColour ? run + 1 : 0;
            if (run > longest) {
                longest = run;
                found = POINT{x, y - run + 1};
            }
        }
    return longest >= kGraphHeight / 2 ? found : std::nullopt;
}

// The highest pixel of `colour` (within `tolerance`) in the few columns around `frequency`'s, as
// (column, row) in the graph whose top-left pixel is `graph`; none when the colour is not there.
inline std::optional<POINT> PeakNear(const Platform::Desktop::SImage& image, POINT graph, COLORREF colour,
                                     double frequency, int tolerance = 24) {
    const int centre = FrequencyColumn(frequency);
    for (int row = 0; row < kGraphHeight; ++row)
        for (int column = centre - 6; column <= centre + 6; ++column)
            if (IsNear(image.At(graph.x + column, graph.y + row), colour, tolerance))
                return POINT{column, row};
    return std::nullopt;
}

} // namespace Graph

} // namespace DefaultSkinTest
