// The loops of the FFT analyzer's passes (SpectrumPasses.h). SpectrumPasses.cpp includes this file
// once per instruction set, each time inside a namespace of its own, so it has no include guard and
// includes nothing: it relies on <cstdint>, <cstring>, Underflow.h and PowerTodB.h included before
// it, and on PowerTodBKernel.h included before it in the same namespace. Every loop
// keeps the operations of the plain element-by-element code, so whatever vectors the compiler picks
// give the same results to the bit.

inline void CopyStrided(const float* samples, std::ptrdiff_t stride, int count, float* target) {
    // The common strides as loops of their own, so that they read whole vectors.
    if (stride == 1) {
        std::memcpy(target, samples, sizeof(float) * static_cast<std::size_t>(count));
    } else if (stride == 2) {
        for (int i = 0; i < count; ++i)
            target[i] = samples[2 * i];
    } else {
        for (int i = 0; i < count; ++i)
            target[i] = samples[static_cast<std::ptrdiff_t>(i) * stride];
    }
}

inline void WindowRun(const float* __restrict samples, const double* __restrict window, int count,
                      double* __restrict frame) {
    for (int j = 0; j < count; ++j)
        frame[j] = static_cast<double>(samples[j]) * window[j];
}

inline void WindowStrided(const float* __restrict samples, std::ptrdiff_t stride, int count,
                          const double* __restrict window, double* __restrict frame) {
    // The common strides as loops of their own, as in CopyStrided.
    if (stride == 1) {
        WindowRun(samples, window, count, frame);
    } else if (stride == 2) {
        for (int j = 0; j < count; ++j)
            frame[j] = static_cast<double>(samples[2 * j]) * window[j];
    } else {
        for (int j = 0; j < count; ++j)
            frame[j] = static_cast<double>(samples[static_cast<std::ptrdiff_t>(j) * stride]) * window[j];
    }
}

inline void WindowRing(const float* ring, int position, int size, const double* window, double* frame) {
    const int older = size - position;
    WindowRun(ring + position, window, older, frame);
    WindowRun(ring, window + older, position, frame + older);
}

[[gnu::always_inline]] inline float FoldPower(double raw, double scale, double rise, double fall, float power) {
    const double p = raw * scale;
    const double q = power;
    const double c = p >= q ? rise : fall;
    return FlushSubnormal(static_cast<float>(p + (q - p) * c));
}

inline void FoldPowers(const double* __restrict a, int size, int bins, double scale, double rise, double fall,
                       float* __restrict powers) {
    const int half = size / 2;
    if (bins > 0)
        powers[0] = FoldPower(a[0] * a[0], scale, rise, fall, powers[0]);
    // The bins between DC and Nyquist.
    const int inner = half < bins ? half : bins;
    for (int j = 1; j < inner; ++j)
        powers[j] = FoldPower(a[2 * j] * a[2 * j] + a[2 * j + 1] * a[2 * j + 1], scale, rise, fall, powers[j]);
    if (half < bins && half > 0)
        powers[half] = FoldPower(a[1] * a[1], scale, rise, fall, powers[half]);
}

inline float LargestPower(const float* powers, int count) {
    // Eight running maxima, combined at the end: the largest is the same whichever order finds it.
    constexpr int kRunning = 8;
    float largest[kRunning] = {};
    int i = 0;
    for (; i + kRunning <= count; i += kRunning)
        for (int lane = 0; lane < kRunning; ++lane)
            largest[lane] = largest[lane] < powers[i + lane] ? powers[i + lane] : largest[lane];
    float result = 0.0f;
    for (; i < count; ++i)
        result = result < powers[i] ? powers[i] : result;
    for (int lane = 0; lane < kRunning; ++lane)
        result = result < largest[lane] ? largest[lane] : result;
    return result;
}

[[gnu::always_inline]] inline void PeakAndAverage(const float* __restrict current, int count, float peakFall,
                                                  float averaged, float toAverage, float* __restrict peak,
                                                  float* __restrict average) {
    for (int i = 0; i < count; ++i) {
        const float value = current[i];
        const float fallen = peak[i] - peakFall;
        peak[i] = value < fallen ? fallen : value;
        average[i] = (averaged * average[i] + value) * toAverage;
    }
}

// The points the curve update takes at once: few enough that a block's arrays stay in the nearest
// cache from its levels to its average, a whole number of the widest vectors.
constexpr int kBlockPoints = 512;

[[gnu::always_inline]] inline int Smaller(int a, int b) { return a < b ? a : b; }

inline void CurvePoints(const float* __restrict powers, const float* __restrict weights, int count,
                        const SCurvePointsSettings& settings, float* __restrict current, float* __restrict peak,
                        float* __restrict average) {
    const float gain = settings.gain;
    float levels[kBlockPoints];
    for (int first = 0; first < count; first += kBlockPoints) {
        const int run = Smaller(count - first, kBlockPoints);
        for (int i = 0; i < run; ++i)
            levels[i] = powers[first + i] * gain;
        // Point 0 (the bin at 0 Hz) is never weighted.
        if (weights != nullptr)
            for (int i = first == 0 ? 1 : 0; i < run; ++i)
                levels[i] = levels[i] * weights[first + i];
        if (PowersTodBPass(levels, current + first, run, settings.threshold, settings.floor))
            FixUnusualdB(levels, current + first, run, settings.threshold);
        PeakAndAverage(current + first, run, settings.peakFall, settings.averaged, settings.toAverage, peak + first,
                       average + first);
    }
}

inline const SSpectrumPasses kPasses = {&CopyStrided, &WindowStrided, &WindowRing,
                                        &FoldPowers,  &LargestPower,  &CurvePoints};
