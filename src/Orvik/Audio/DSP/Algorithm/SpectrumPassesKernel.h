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

// The points a pass takes at once where it goes over its values more than once: few enough that
// all of a block's arrays stay in the nearest cache between its loops, a whole number of the
// widest vectors.
constexpr int kBlockPoints = 512;

[[gnu::always_inline]] inline int Smaller(int a, int b) { return a < b ? a : b; }

// The larger of the two, the first when the second is NaN.
[[gnu::always_inline]] inline float Larger(float largest, float value) { return largest < value ? value : largest; }

[[gnu::always_inline]] inline float LargestPower(const float* powers, int count) {
    // Running maxima per lane of PowerTodBKernel.h's vectors, two vectors at a time so that the
    // comparisons do not wait on each other, combined at the end: the largest is the same whichever
    // order finds it. A NaN value fails `>` and leaves the maximum as it is.
    VF largest[2] = {SplatF(0.0f), SplatF(0.0f)};
    int i = 0;
    for (; i + 2 * kLanes <= count; i += 2 * kLanes) {
        for (VF& running : largest) {
            VF values;
            __builtin_memcpy(&values, powers + i + (&running - largest) * kLanes, sizeof values);
            running = values > running ? values : running;
        }
    }
    float result = 0.0f;
    for (; i < count; ++i)
        result = Larger(result, powers[i]);
    for (const VF& running : largest)
        for (int lane = 0; lane < kLanes; ++lane)
            result = Larger(result, running[lane]);
    return result;
}

[[gnu::always_inline]] inline float FoldPower(double raw, double scale, double rise, double fall, float power) {
    const double p = raw * scale;
    const double q = power;
    const double c = p >= q ? rise : fall;
    return FlushSubnormal(static_cast<float>(p + (q - p) * c));
}

inline float FoldPowers(const double* __restrict a, int size, int bins, double scale, double rise, double fall,
                        float* __restrict powers) {
    const int half = size / 2;
    float largest = 0.0f;
    if (bins > 0) {
        powers[0] = FoldPower(a[0] * a[0], scale, rise, fall, powers[0]);
        largest = Larger(largest, powers[0]);
    }
    // The bins between DC and Nyquist, a block at a time, so that the largest is found among
    // powers still in the nearest cache.
    const int inner = Smaller(half, bins);
    for (int first = 1; first < inner; first += kBlockPoints) {
        const int end = Smaller(inner, first + kBlockPoints);
        for (int j = first; j < end; ++j)
            powers[j] = FoldPower(a[2 * j] * a[2 * j] + a[2 * j + 1] * a[2 * j + 1], scale, rise, fall, powers[j]);
        largest = Larger(largest, LargestPower(powers + first, end - first));
    }
    if (half < bins && half > 0) {
        powers[half] = FoldPower(a[1] * a[1], scale, rise, fall, powers[half]);
        largest = Larger(largest, powers[half]);
    }
    return largest;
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

inline const SSpectrumPasses kPasses = {&CopyStrided, &WindowStrided, &WindowRing, &FoldPowers, &CurvePoints};
