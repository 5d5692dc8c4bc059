// The reference the analyzer core is measured against: a plain spectrum analyzer of one channel on
// FFTW, written the straightforward way. It copies the samples into a ring of the last N up to the
// next of the k staggered frames that completes, windows the ring into FFTW's input, runs the
// real-to-complex plan (FFTW_MEASURE), and folds the bin powers into smoothed powers with separate
// rise and fall coefficients. Every curve update turns the powers into the current, peak-hold and
// average curves in dB with log10f. Its settings and starting state are read from a configured
// analyzer of the framework, so that both do the same work and their curves can be compared.
#pragma once

#include "Orvik/Audio/DSP/Algorithm/FFTAnalyzer.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Bench {

class CPlainAnalyzer {
public:
    using CSettings = Orvik::Audio::DSP::Algorithm::CFFTAnalyzer;

    // Takes N, k, the smoothing coefficients and the display settings of `settings`; frames start
    // staggered as the framework's do after a reset without start offset.
    explicit CPlainAnalyzer(const CSettings& settings)
        : m_size(settings.GetSize()), m_bins(settings.GetBinCount()), m_rise(settings.GetRiseCoefficient()),
          m_fall(settings.GetFallCoefficient()), m_floor(settings.GetFloor()), m_gain(settings.GetGain()),
          m_absoluteThreshold(settings.GetAbsoluteThreshold()), m_absoluteThresholdOn(settings.IsAbsoluteThresholdOn()),
          m_relativeThreshold(settings.GetRelativeThreshold()), m_relativeThresholdOn(settings.IsRelativeThresholdOn()),
          m_peakFallRate(settings.GetPeakFallRate()), m_slopeExponent(settings.GetSlopeExponent()),
          m_ring(static_cast<std::size_t>(m_size), 0.0f), m_window(static_cast<std::size_t>(m_size)),
          m_powers(static_cast<std::size_t>(m_bins), 0.0f), m_current(static_cast<std::size_t>(m_bins), m_floor),
          m_peak(m_current), m_average(m_current) {
        // The curves and the average's count as the analyzer holds them (a core updates them once
        // when it gets its sample rate).
        for (int i = 0; i < m_bins; ++i) {
            m_current[static_cast<std::size_t>(i)] = settings.GetCurrentTable().GetSample(i);
            m_peak[static_cast<std::size_t>(i)] = settings.GetPeakTable().GetSample(i);
            m_average[static_cast<std::size_t>(i)] = settings.GetAverageTable().GetSample(i);
        }
        m_averageCount = settings.GetAverageCount();
        m_recompute = settings.NeedsUpdate();
        const int k = settings.GetOverlap();
        for (int i = 0; i < k; ++i)
            m_countdowns.push_back(m_size + i * m_size / k);
        const double last = static_cast<double>(m_size - 1);
        for (int j = 0; j < m_size; ++j)
            m_window[static_cast<std::size_t>(j)] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * j / last);
        m_in = fftw_alloc_real(static_cast<std::size_t>(m_size));
        m_out = fftw_alloc_complex(static_cast<std::size_t>(m_size / 2 + 1));
        m_plan = fftw_plan_dft_r2c_1d(m_size, m_in, m_out, FFTW_MEASURE);
    }
    ~CPlainAnalyzer() {
        fftw_destroy_plan(m_plan);
        fftw_free(m_in);
        fftw_free(m_out);
    }
    CPlainAnalyzer(const CPlainAnalyzer&) = delete;
    CPlainAnalyzer& operator=(const CPlainAnalyzer&) = delete;

    // Copies the samples into the ring up to the next frame that completes, transforms it, and
    // goes on.
    void Process(const float* samples, std::ptrdiff_t stride, int count) {
        m_samplesSinceUpdate += count;
        while (count > 0) {
            int step = count;
            for (int countdown : m_countdowns)
                step = std::min(step, countdown);
            for (int n = 0; n < step;) {
                const int run = std::min(step - n, m_size - m_position);
                float* ring = m_ring.data() + m_position;
                for (int j = 0; j < run; ++j)
                    ring[j] = samples[(n + j) * stride];
                n += run;
                m_position = m_position + run == m_size ? 0 : m_position + run;
            }
            samples += step * stride;
            count -= step;
            for (int& countdown : m_countdowns) {
                countdown -= step;
                if (countdown == 0) {
                    countdown = m_size;
                    m_recompute = true;
                    TransformFrame();
                }
            }
        }
    }

    // Like the framework's analyzer, recomputes only when a frame was transformed since the last
    // update (the first update always does).
    void UpdateCurves() {
        if (!m_recompute)
            return;
        m_recompute = false;
        const float floorPower = std::pow(10.0f, m_floor * 2.0f * 0.05f);
        float threshold = m_absoluteThresholdOn ? std::max(floorPower, m_absoluteThreshold) : floorPower;
        if (m_relativeThresholdOn) {
            const float loudest = *std::max_element(m_powers.begin(), m_powers.end());
            const float twiceFloor = 2.0f * m_floor;
            const float loudestdB = 20.0f * std::log10(std::max(loudest, floorPower));
            threshold = std::max(
                threshold, std::pow(10.0f, ((loudestdB - twiceFloor) * m_relativeThreshold + twiceFloor) * 0.05f));
        }
        const auto count = static_cast<float>(m_averageCount);
        const float toAverage = 1.0f / (count + 1.0f);
        const float peakFall = static_cast<float>(m_samplesSinceUpdate) * m_peakFallRate;
        for (std::size_t i = 0; i < m_powers.size(); ++i) {
            float m = m_powers[i] * m_gain;
            if (i > 0 && m_slopeExponent != 0.0f)
                m = m * std::pow(static_cast<float>(i), m_slopeExponent);
            const float value = m >= threshold ? 10.0f * std::log10(m) : m_floor;
            m_peak[i] = std::max(value, m_peak[i] - peakFall);
            m_average[i] = (count * m_average[i] + value) * toAverage;
            m_current[i] = value;
        }
        ++m_averageCount;
        m_samplesSinceUpdate = 0;
    }

    const std::vector<float>& Current() const { return m_current; }
    const std::vector<float>& Peak() const { return m_peak; }
    const std::vector<float>& Average() const { return m_average; }

private:
    void TransformFrame() {
        // The ring's oldest sample is the frame's first.
        const int older = m_size - m_position;
        for (int j = 0; j < older; ++j)
            m_in[j] = static_cast<double>(m_ring[static_cast<std::size_t>(m_position + j)]) *
                      m_window[static_cast<std::size_t>(j)];
        for (int j = older; j < m_size; ++j)
            m_in[j] = static_cast<double>(m_ring[static_cast<std::size_t>(j - older)]) *
                      m_window[static_cast<std::size_t>(j)];
        fftw_execute(m_plan);
        const double normaliser = static_cast<double>(m_size);
        const double scale = 4.0 / (normaliser * normaliser);
        const int bins = std::min(m_size / 2 + 1, m_bins);
        for (int j = 0; j < bins; ++j) {
            const double p = (m_out[j][0] * m_out[j][0] + m_out[j][1] * m_out[j][1]) * scale;
            const double q = m_powers[static_cast<std::size_t>(j)];
            const double c = p >= q ? m_rise : m_fall;
            const auto smoothed = static_cast<float>(p + (q - p) * c);
            m_powers[static_cast<std::size_t>(j)] = std::fpclassify(smoothed) == FP_SUBNORMAL ? 0.0f : smoothed;
        }
    }

    int m_size;
    int m_bins;
    double m_rise;
    double m_fall;
    float m_floor;
    float m_gain;
    float m_absoluteThreshold;
    bool m_absoluteThresholdOn;
    float m_relativeThreshold;
    bool m_relativeThresholdOn;
    float m_peakFallRate;
    float m_slopeExponent;
    std::vector<float> m_ring;
    int m_position = 0;
    std::vector<int> m_countdowns;
    std::vector<double> m_window;
    std::vector<float> m_powers;
    std::vector<float> m_current;
    std::vector<float> m_peak;
    std::vector<float> m_average;
    int m_averageCount = 0;
    int m_samplesSinceUpdate = 0;
    bool m_recompute = true;
    double* m_in = nullptr;
    fftw_complex* m_out = nullptr;
    fftw_plan m_plan = nullptr;
};

} // namespace Bench
