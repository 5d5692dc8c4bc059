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
// Golden-section steps that narrow a two-step interval far below a float's resolution.
constexpr int kRefineSteps = 60;

// The maximum of a unimodal stretch of the curve between `low` and `high`.
SPeak RefinePeak(const FCurve& curve, double low, double high) {
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = low;
    double b = high;
    for (int step = 0; step < kRefineSteps && b - a > 1e-9; ++step) {
        const double c = b - ratio * (b - a);
        const double d = a + ratio * (b - a);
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

std::vector<SPeak> FindPeaks(const FCurve& curve, double lowHz, double highHz, int count, double floorDb) {
    std::vector<SPeak> peaks;
    if (!(highHz > lowHz) || count <= 0)
        return peaks;
    const double step = std::min(kGridStepHz, (highHz - lowHz) / kMinGridPoints);
    const auto points = static_cast<std::size_t>(std::floor((highHz - lowHz) / step)) + 1;
    std::vector<float> levels(points);
    for (std::size_t i = 0; i < points; ++i)
        levels[i] = curve(static_cast<float>(lowHz + static_cast<double>(i) * step));

    for (std::size_t i = 0; i < points; ++i) {
        // A maximum rises from its left neighbour and does not fall to its right one; a plateau
        // counts once, at its left end.
        const bool aboveLeft = i == 0 || levels[i] > levels[i - 1];
        const bool notBelowRight = i + 1 == points || levels[i] >= levels[i + 1];
        if (!aboveLeft || !notBelowRight || !(levels[i] > floorDb))
            continue;
        const double x = lowHz + static_cast<double>(i) * step;
        SPeak peak = RefinePeak(curve, std::max(lowHz, x - step), std::min(highHz, x + step));
        if (peak.levelDb < levels[i])
            peak = {x, static_cast<double>(levels[i])};
        peaks.push_back(peak);
    }
    std::stable_sort(peaks.begin(), peaks.end(), [](const SPeak& a, const SPeak& b) { return a.levelDb > b.levelDb; });
    if (peaks.size() > static_cast<std::size_t>(count))
        peaks.resize(static_cast<std::size_t>(count));
    return peaks;
}

std::string FormatCurvesCsv(const std::vector<SNamedCurve>& curves, double lowHz, double highHz) {
    std::string text = "frequency_hz";
    for (const SNamedCurve& curve : curves) {
        text += ',';
        text += CsvField(curve.name);
    }
    text += '\n';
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

std::string FormatPeaks(const std::string& curveName, const std::vector<SPeak>& peaks) {
    std::string text = "Peaks of ";
    text += curveName;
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
