// The framework's real-input fast Fourier transform of a power-of-two size, forward only.
// The FFT analyzer transforms every full analysis frame with it.
#pragma once

#include "Orvik/Containers/Count.h"
#include "Orvik/Core/DynamicVector.h"
#include "Orvik/Core/FloatToInt.h"

#include <cmath>

namespace Orvik::Audio::DSP::Algorithm {

namespace Detail {

// The instruction set of the vector passes: the fastest one the processor runs, the baseline one
// that every processor of the architecture runs, or one of the wider ones (all give the same
// results to the last bit). A wider one that the processor does not run falls back to the baseline.
enum class EInstructionSet { Fastest, Baseline, Avx2, Avx512 };

// Entries of the integer work area: the current lengths of the twiddle table and of the cosine
// table (a table serves sizes up to four times its length and is rebuilt for larger ones), and,
// from size 64 up, where in the table area the tables start.
inline constexpr int kTwiddleLengthEntry = 0;
inline constexpr int kCosineLengthEntry = 1;
inline constexpr int kTableStartEntry = 2;

// The transform behind TFFT<double>. `data` holds n values (n a power of two of at least 2);
// `lengths` is the integer work area (int(sqrtf(n)) + 2 entries) and `table` the n doubles in
// which the tables are built when the lengths say they are stale.
void RealForward(int n, double* data, int* lengths, double* table,
                 EInstructionSet instructionSet = EInstructionSet::Fastest);

// Whether this build has passes for the instruction set and the processor runs them.
bool RunsInstructionSet(EInstructionSet instructionSet);

} // namespace Detail

// Transforms n real values in place into their unscaled spectrum, packed as
//   a[0] = R[0], a[1] = R[n/2], a[2k] = R[k], a[2k+1] = I[k] for 0 < k < n/2, where
//   R[k] = sum of x[j] cos(2 pi j k / n) and I[k] = sum of x[j] sin(2 pi j k / n) (positive sine).
// The tables are built lazily, on the first transform after the size changed, inside two work
// areas sized by SetCount, so a transform never allocates.
// Its count is the transform size.
template <class T> class TFFT : public Containers::ICount {
public:
    TFFT() = default;
    TFFT(const TFFT&) = default;
    TFFT& operator=(const TFFT&) = default;
    ~TFFT() override = default;

    // The transform size n.
    int GetCount() const override { return m_size; }

    // Sets the transform size. Setting the current size again keeps the tables; any other size
    // sizes the work areas for it and marks the tables stale. A negative size counts as 0.
    void SetCount(int count) override { SetCount(count, true); }

    // SetCount that keeps the work areas' capacity when `shrink` is false, so that a smaller size
    // followed by the old one allocates nothing.
    void SetCount(int count, bool shrink) {
        if (count < 0)
            count = 0;
        if (count == m_size)
            return;
        m_size = count;
        // The square root in single precision and truncated, as the table layout was sized by it.
        m_workArea.SetSize(Core::TruncateToInt(std::sqrt(static_cast<float>(count))) + 2, shrink);
        m_table.SetSize(count, shrink);
        m_workArea.data[Detail::kTwiddleLengthEntry] = 0;
    }

    // Transforms GetCount() values at `data` in place. Sizes that are not a power of two of at
    // least 2 have no transform: the data is left as it is.
    void Forward(T* data) {
        const int n = m_size;
        if (n < 2 || (n & (n - 1)) != 0)
            return;
        Detail::RealForward(n, data, m_workArea.data, m_table.data);
    }

protected:
    int m_size = 0;
    // The trigonometric table: n doubles, the butterfly twiddles followed by the cosine table of
    // the real-input split.
    Core::TDynamicVector<T, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_table;
    // The integer work area, int(sqrtf(n)) + 2 entries as a bit-reversal index table would need;
    // this transform permutes without a table and keeps only the table lengths and start in it.
    Core::TDynamicVector<int, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_workArea;
};

} // namespace Orvik::Audio::DSP::Algorithm
