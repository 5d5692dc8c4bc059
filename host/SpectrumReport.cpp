// Peaks, the printed report and the CSV of the plug-in's spectrum curves.
#include "SpectrumReport.h"

#include "Orvik/Core/ClassicNumbers.h"

#include <algorithm>
#include <cmath>

namespace SondrelHost {

namespace {

// Grid steps: one hertz, or a thousandth of a short range.
constexpr double kGridStepHz = 1.0;
constexpr int kMinGridPoints = 1000;
// The loudest levels' grid: points per bin of the analysis, and the most points it aims at.
constexpr double kBinGridDivisions = 8.0;
constexpr double kMaxBinGridPoints = 20000.0;
// Golden-section steps that narrow a two-step interval far below a float's resolution.
constexpr int kRefineSteps = 60;

// The maximum of a unimodal stretch of the curve between `low` and `high`.
SPeak RefinePeak(const FCurve& curve, double low, double high) {
    // This ratio, about 0.618, is the share of the interval that each step keeps. An interval of 2
    // Hz falls below the 1e-9 limit after some 45 steps, so the step count is only a backstop
    // there.
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = low;
    double b = high;
    for (int step = 0; step < kRefineSteps && b - a > 1e-9; ++step) {
        const double c = b - ratio * (b - a);
        const double d = a + ratio * (b - a);
        // On a tie the right part is dropped, so a flat top is narrowed towards its left.
        if (curve(static_cast<float>(c)) >= curve(static_cast<float>(d)))
            b = d;
        else
            a = c;
    }
    const double x = (a + b) / 2.0;
    return {x, static_cast<double>(curve(static_cast<float>(x)))};
}

std::string FormatNumber(const char* format, double value) {
    char text[64];
    Orvik::Core::FormatClassic(text, sizeof text, format, value);
    return text;
}

std::string CsvField(const std::string& text) {
    // Plain text passes unchanged. Text with a comma, quote or line break is wrapped in quotes and
    // its own quotes are doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

} // namespace

SSampledCurve MakeCurveGrid(double lowHz, double highHz, float fill) {
    SSampledCurve grid;
    grid.lowHz = lowHz;
    // The negated comparison also catches NaN limits, which then give a grid without levels.
    if (!(highHz > lowHz))
        return grid;
    // A range of 20000 Hz takes the 1 Hz step, while one of 200 Hz takes 0.2 Hz.
    grid.stepHz = std::min(kGridStepHz, (highHz - lowHz) / kMinGridPoints);
    // The extra point is the low end itself: 20 to 20000 Hz in 1 Hz steps makes 19981 points.
    grid.levels.assign(static_cast<std::size_t>(std::floor((highHz - lowHz) / grid.stepHz)) + 1, fill);
    return grid;
}

SSampledCurve MakeAlignedCurveGrid(double lowHz, double highHz, double stepHz, float fill) {
    SSampledCurve grid;
    grid.stepHz = stepHz;
    // The start moves up to the first multiple inside the range: with a step of 3, a low end of 20
    // becomes 21.
    grid.lowHz = std::ceil(lowHz / stepHz) * stepHz;
    // Written as negations so that a zero step, a NaN and a range that holds no multiple all end
    // in an empty grid.
    if (!(stepHz > 0.0) || !(highHz >= grid.lowHz))
        return grid;
    grid.levels.assign(static_cast<std::size_t>(std::floor((highHz - grid.lowHz) / stepHz)) + 1, fill);
    return grid;
}

double BinGridStepHz(double binHz, double rangeHz) {
    double divisions = kBinGridDivisions;
    // For 4 Hz bins over 20000 Hz, an eighth of a bin would need 40000 points; one halving gives a
    // 1 Hz step and 20000 points, which is accepted. The loop stops at two divisions even if the
    // grid is still larger than the aim.
    while (divisions > 2.0 && rangeHz / (binHz / divisions) > kMaxBinGridPoints)
        divisions /= 2.0;
    return binHz / divisions;
}

void SampleCurve(const FCurve& curve, SSampledCurve& sampled) {
    for (std::size_t i = 0; i < sampled.levels.size(); ++i)
        sampled.levels[i] = curve(static_cast<float>(sampled.FrequencyAt(i)));
}

void RaiseToCurve(const FCurve& curve, SSampledCurve& sampled) {
    // Calling this for several curves leaves their running maximum in the grid, so the starting
    // fill has to lie below any level that should show through. A NaN from the curve leaves the
    // point as it was.
    for (std::size_t i = 0; i < sampled.levels.size(); ++i)
        sampled.levels[i] = std::max(sampled.levels[i], curve(static_cast<float>(sampled.FrequencyAt(i))));
}

std::vector<SPeak> FindPeaks(const SSampledCurve& sampled, int count, double neighbourhoodHz, const FCurve& refine,
                             double floorDb) {
    // Works in three stages: pick grid points that dominate their neighbourhood, refine each one
    // between its grid neighbours, then sort by level and cut to the count. The cut must come
    // last, because the scan meets peaks in order of frequency, not strength.
    std::vector<SPeak> peaks;
    const std::vector<float>& levels = sampled.levels;
    const std::size_t points = levels.size();
    if (points < 3 || count <= 0)
        return peaks;
    // The neighbourhood in grid points: 8 Hz on a 0.5 Hz grid reaches 16 points each way. At least
    // one point is compared on each side, however coarse the grid.
    const auto reach = static_cast<std::size_t>(std::max(1.0, std::floor(neighbourhoodHz / sampled.stepHz)));
    for (std::size_t i = 1; i + 1 < points; ++i) {
        const float level = levels[i];
        if (!(level > floorDb))
            continue;
        // Nothing to the left reaches it and nothing to the right passes it (a plateau counts
        // once, at its left end), and the neighbourhood falls below it on the right.
        const std::size_t first = i > reach ? i - reach : 0;
        const std::size_t last = std::min(points - 1, i + reach);
        // Without this test, the left end of a flat stretch running past the neighbourhood would
        // pass both loops, since the right one accepts equal levels.
        bool highest = levels[last] < level;
        for (std::size_t j = first; highest && j < i; ++j)
            highest = levels[j] < level;
        for (std::size_t j = i + 1; highest && j <= last; ++j)
            highest = levels[j] <= level;
        if (!highest)
            continue;
        const double x = sampled.FrequencyAt(i);
        SPeak peak{x, static_cast<double>(level)};
        if (refine) {
            const SPeak refined = RefinePeak(refine, x - sampled.stepHz, x + sampled.stepHz);
            // The search assumes a single hump between the neighbours. If it ends lower than the
            // sampled point, as it can when the grid holds levels from another curve, the grid
            // point stays.
            if (refined.levelDb >= level)
                peak = refined;
        } else {
            const double left = levels[i - 1];
            const double right = levels[i + 1];
            const double curvature = left - 2.0 * level + right;
            if (curvature < 0.0) {
                // Levels of -10, -6 and -8 dB give a curvature of -6 and an offset of 0.17 steps
                // towards the higher neighbour, with a top of about -5.92 dB. The offset stays
                // within half a step, as neither neighbour is above the middle.
                const double offset = 0.5 * (left - right) / curvature;
                peak = {x + offset * sampled.stepHz, level - 0.25 * (left - right) * offset};
            }
        }
        peaks.push_back(peak);
    }
    // The stable sort keeps equally strong peaks in order of rising scan frequency.
    std::stable_sort(peaks.begin(), peaks.end(), [](const SPeak& a, const SPeak& b) { return a.levelDb > b.levelDb; });
    if (peaks.size() > static_cast<std::size_t>(count))
        peaks.resize(static_cast<std::size_t>(count));
    return peaks;
}

std::vector<SPeak> FindPeaks(const FCurve& curve, double lowHz, double highHz, int count, double neighbourhoodHz,
                             double floorDb) {
    SSampledCurve sampled = MakeCurveGrid(lowHz, highHz, 0.0f);
    SampleCurve(curve, sampled);
    // The curve itself is passed on for refinement, so this overload does not use the parabola.
    return FindPeaks(sampled, count, neighbourhoodHz, curve, floorDb);
}

double AnalysisBinHz(double sampleRate, double precision) {
    // The fraction is cut off before clamping to 1 to 10: a precision of 7.9 gives exponent 11,
    // thus 2048 points and bins of about 21.5 Hz at 44100 Hz.
    const int exponent = static_cast<int>(std::clamp(std::trunc(precision), 1.0, 10.0)) + 4;
    return sampleRate / std::ldexp(1.0, exponent);
}

std::string FormatCurvesCsv(const std::vector<SNamedCurve>& curves, double lowHz, double highHz) {
    std::string text = "frequency_hz";
    for (const SNamedCurve& curve : curves) {
        text += ',';
        text += CsvField(curve.name);
    }
    text += '\n';
    // Starts at the first whole hertz inside the range, 21 for a low end of 20.5. Steps of 1.0 are
    // exact in a double at these magnitudes, so the rows do not drift.
    for (double frequency = std::ceil(lowHz); frequency <= highHz; frequency += 1.0) {
        text += FormatNumber("%.0f", frequency);
        for (const SNamedCurve& curve : curves) {
            text += ',';
            text += FormatNumber("%.2f", static_cast<double>(curve.curve(static_cast<float>(frequency))));
        }
        text += '\n';
    }
    return text;
}

std::string FormatPeaks(const std::string& heading, const std::vector<SPeak>& peaks) {
    std::string text = "Peaks of ";
    text += heading;
    text += ":\n";
    if (peaks.empty())
        text += "  none above the floor\n";
    for (const SPeak& peak : peaks) {
        text += "  ";
        text += FormatNumber("%10.2f", peak.frequency);
        text += " Hz  ";
        text += FormatNumber("%8.2f", peak.levelDb);
        text += " dB\n";
    }
    return text;
}

} // namespace SondrelHost
