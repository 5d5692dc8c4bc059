// Where the default skin's graph is in a picture of its editor and how its axes map frequencies
// and levels to pixels: the probes of the skin's tests and of the host's editor picture.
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

} // namespace Graph

} // namespace DefaultSkinTest
