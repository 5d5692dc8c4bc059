// What the host makes of the plug-in's spectrum curves: their strongest peaks, the report printed
// on stdout and the curves as CSV.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace SondrelHost {

// A curve as the host reads it: level in dB as a function of frequency in Hz.
using FCurve = std::function<float(float)>;

struct SPeak {
    double frequency = 0.0;
    double levelDb = 0.0;
};

// Levels at or below this are the analyzer's floor, never peaks.
inline constexpr double kPeakFloorDb = -150.0;

// The `count` highest local maxima of `curve` over [lowHz, highHz], strongest first. The curve is
// sampled every hertz (finer on ranges under 1 kHz) and each maximum refined between its two
// neighbours, so the peak of a curve whose points lie between the grid's is found exactly.
std::vector<SPeak> FindPeaks(const FCurve& curve, double lowHz, double highHz, int count,
                             double floorDb = kPeakFloorDb);

// One named curve of the plug-in with the frequency range its description gives.
struct SNamedCurve {
    std::string name;
    FCurve curve;
    double lowHz = 0.0;
    double highHz = 0.0;
};

// The curves sampled at every whole hertz of [lowHz, highHz] as CSV text ("frequency_hz" then one
// column per curve, levels with two decimals, classic-locale numbers, LF line ends).
std::string FormatCurvesCsv(const std::vector<SNamedCurve>& curves, double lowHz, double highHz);

// "  1000.00 Hz    -6.02 dB" lines under a heading naming the curve.
std::string FormatPeaks(const std::string& curveName, const std::vector<SPeak>& peaks);

} // namespace SondrelHost
