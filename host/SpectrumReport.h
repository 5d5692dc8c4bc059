// What the host makes of the plug-in's spectrum curves: their strongest peaks, the report printed
// on stdout and the curves as CSV.
#pragma once

#include <cstddef>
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

// A curve sampled on the host's grid: every hertz from `lowHz` (finer on ranges under 1 kHz).
struct SSampledCurve {
    double lowHz = 0.0;
    double stepHz = 1.0;
    std::vector<float> levels;

    double FrequencyAt(std::size_t index) const { return lowHz + static_cast<double>(index) * stepHz; }
};

// The grid of [lowHz, highHz] with every level at `fill`; empty when the range is.
SSampledCurve MakeCurveGrid(double lowHz, double highHz, float fill);
// A grid of [lowHz, highHz] whose points are the multiples of `stepHz` in it.
SSampledCurve MakeAlignedCurveGrid(double lowHz, double highHz, double stepHz, float fill);
// The step of a grid that follows a spectrum of bins `binHz` wide over `rangeHz` closely enough
// to find its peaks: an eighth of a bin, coarser by halves (down to half a bin) while the grid
// would hold more than about 20000 points. Its multiples hold every bin centre.
double BinGridStepHz(double binHz, double rangeHz);
// `curve` at every point of the grid.
void SampleCurve(const FCurve& curve, SSampledCurve& sampled);
// Each point of the grid raised to `curve` where the curve is higher there.
void RaiseToCurve(const FCurve& curve, SSampledCurve& sampled);

// The `count` strongest true peaks of a sampled curve, strongest first: points above `floorDb`
// that are the highest of their neighbourhood (`neighbourhoodHz` on each side, rising to them
// and falling after them within it), never the first or last point of the grid, so that two
// peaks are always more than a neighbourhood apart. Each is refined between its two grid
// neighbours: on `refine` when it is given (the peak of a curve whose points lie between the
// grid's is found exactly), else on the parabola through the three levels.
std::vector<SPeak> FindPeaks(const SSampledCurve& sampled, int count, double neighbourhoodHz, const FCurve& refine = {},
                             double floorDb = kPeakFloorDb);
// The same of a curve over [lowHz, highHz].
std::vector<SPeak> FindPeaks(const FCurve& curve, double lowHz, double highHz, int count, double neighbourhoodHz,
                             double floorDb = kPeakFloorDb);

// The width of one bin of the analyzer's transform: its size is 2^(int(precision) + 4) points.
double AnalysisBinHz(double sampleRate, double precision);
// Peaks are apart and above their neighbours over this many bins.
inline constexpr double kPeakNeighbourhoodBins = 3.0;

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

// "  1000.00 Hz    -6.02 dB" lines under the heading "Peaks of <heading>:".
std::string FormatPeaks(const std::string& heading, const std::vector<SPeak>& peaks);

} // namespace SondrelHost
