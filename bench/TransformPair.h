// The framework's real FFT and FFTW's real-to-complex plan (FFTW_MEASURE) of one size on the same
// input, timed alike, for the benchmarks that set the two side by side.
#pragma once

#include "InterleavedTimes.h"

#include "Orvik/Audio/DSP/Algorithm/FFT.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

namespace Bench {

// Both transforms read from buffers aligned as fftw_malloc aligns them.
struct CFFTWFree {
    void operator()(void* p) const { fftw_free(p); }
};
using CAlignedDoubles = std::unique_ptr<double[], CFFTWFree>;

inline CAlignedDoubles AllocateDoubles(int count) {
    return CAlignedDoubles(static_cast<double*>(fftw_malloc(sizeof(double) * static_cast<std::size_t>(count))));
}

// The two transforms of `size` points. Each side copies the input into its own buffer before every
// batch of kTransformsPerBatch transforms (the framework's FFT works in place and needs it; FFTW's
// copy is the same few bytes, so that the two times differ in their transforms alone).
class CTransformPair {
public:
    // Transforms timed back to back between two refills; few enough that values that grow by about
    // sqrt(size) per transform stay far from overflow.
    static constexpr int kTransformsPerBatch = 8;

    explicit CTransformPair(int size)
        : m_size(size), m_input(AllocateDoubles(size)), m_ours(AllocateDoubles(size)), m_theirs(AllocateDoubles(size)),
          m_output(fftw_alloc_complex(static_cast<std::size_t>(size / 2 + 1))) {
        // Planning with FFTW_MEASURE overwrites the arrays, so the plan comes first.
        m_plan = fftw_plan_dft_r2c_1d(size, m_theirs.get(), m_output, FFTW_MEASURE);
        std::fill_n(m_input.get(), size, 0.0);
        m_fft.SetCount(size);
        m_fft.Forward(m_ours.get()); // builds the tables outside the timing
    }
    ~CTransformPair() {
        fftw_destroy_plan(m_plan);
        fftw_free(m_output);
    }
    CTransformPair(const CTransformPair&) = delete;
    CTransformPair& operator=(const CTransformPair&) = delete;

    // The input both transform, `size` values for the caller to fill.
    double* Input() { return m_input.get(); }

    // Processor seconds for `count` transforms (not whole: the next whole number are timed and
    // the time scaled).
    double Ours(double count) {
        return Timed(count, m_ours.get(), [this] { m_fft.Forward(m_ours.get()); });
    }
    double Theirs(double count) {
        return Timed(count, m_theirs.get(), [this] { fftw_execute(m_plan); });
    }

private:
    template <class Transform> double Timed(double count, double* buffer, const Transform& transform) {
        const int whole = std::max(1, static_cast<int>(std::ceil(count)));
        const double start = ThreadSeconds();
        for (int done = 0; done < whole; done += kTransformsPerBatch) {
            std::memcpy(buffer, m_input.get(), sizeof(double) * static_cast<std::size_t>(m_size));
            const int batch = std::min(kTransformsPerBatch, whole - done);
            for (int i = 0; i < batch; ++i)
                transform();
        }
        return (ThreadSeconds() - start) * count / whole;
    }

    int m_size;
    CAlignedDoubles m_input;
    CAlignedDoubles m_ours;
    CAlignedDoubles m_theirs;
    fftw_complex* m_output;
    fftw_plan m_plan = nullptr;
    Orvik::Audio::DSP::Algorithm::TFFT<double> m_fft;
};

} // namespace Bench
