// Tests of the real FFT: agreement with a long-double DFT at every size, the packing and sign of
// the output, the lazy tables and the work areas.
#include "Orvik/Audio/DSP/Algorithm/FFT.h"

#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using Orvik::Audio::DSP::Algorithm::TFFT;
namespace Detail = Orvik::Audio::DSP::Algorithm::Detail;

namespace {

// Reaches the work areas, to watch the lazy tables and to run the baseline passes.
class CInspectableFFT : public TFFT<double> {
public:
    // Writable, so a test can falsify the lengths and the start recorded there and watch what the
    // next Forward does about it.
    int* WorkArea() { return m_workArea.data; }
    int WorkAreaSize() const { return m_workArea.size; }
    double* Table() { return m_table.data; }
    int TableSize() const { return m_table.size; }
    int TableCapacity() const { return m_table.capacity; }
    // Reads the integer work area, which is empty until the first SetCount, so a size must be set
    // before this or the two accessors below are called. Zero means the tables are not built yet
    // for the current size.
    int TwiddleLength() const { return m_workArea.data[Detail::kTwiddleLengthEntry]; }
    int CosineLength() const { return m_workArea.data[Detail::kCosineLengthEntry]; }
    int TableStart() const { return m_workArea.data[Detail::kTableStartEntry]; }
    // The built tables: the twiddle table followed by the cosine table.
    double* Tables() { return m_table.data + TableStart(); }
    // Derived from the recorded lengths, so it changes as soon as a test overwrites either of
    // them.
    int TablesLength() const { return TwiddleLength() + CosineLength(); }

    // Sets the size and builds the tables with a first transform.
    void Build(int n) {
        // The signal is all zeros because its result is thrown away; the tables depend on the size
        // alone. A size without a transform would leave them unbuilt.
        SetCount(n);
        std::vector<double> x(static_cast<std::size_t>(n), 0.0);
        Forward(x.data());
    }

    // Goes round Forward to let the caller pick the instruction set, while using this object's own
    // size and tables. The caller must first make sure that the processor runs the set, and data
    // must hold m_size values.
    void ForwardWith(Detail::EInstructionSet instructionSet, double* data) {
        Detail::RealForward(m_size, data, m_workArea.data, m_table.data, instructionSet);
    }
};

// Scales the 32-bit output by 2^32 into [0, 1) and then into [-1, 1): 2147483648 becomes 0.5 and
// then 0.0. The standard fixes the sequence of mt19937 but not that of its distributions, so plain
// arithmetic gives the same signal for a seed with every library.
std::vector<double> RandomSignal(int n, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::vector<double> x(static_cast<std::size_t>(n));
    for (double& value : x)
        value = static_cast<double>(generator()) / 4294967296.0 * 2.0 - 1.0;
    return x;
}

// Takes its input by value, so the caller keeps the original, and uses a new object per call. That
// makes the result a reference for objects whose tables have been resized, marked or moved.
std::vector<double> Transformed(std::vector<double> x) {
    TFFT<double> fft;
    fft.SetCount(static_cast<int>(x.size()));
    fft.Forward(x.data());
    return x;
}

// The bins compared at size n: all of them up to 4096, above that both ends and a spread sample
// (the full quadratic sum is too slow under the sanitizers).
std::vector<int> BinsToCheck(int n) {
    std::vector<int> bins;
    const int half = n / 2;
    if (n <= 4096) {
        for (int k = 0; k <= half; ++k)
            bins.push_back(k);
        return bins;
    }
    // Takes 0 to 7 from the bottom and half down to half - 7 from the top, where the packing has
    // its special cases.
    for (int k = 0; k < 8; ++k) {
        bins.push_back(k);
        bins.push_back(half - k);
    }
    // Starts above the low bins already taken. At n = 8192 the step is 4096 / 47 = 87, giving 11,
    // 98 and so on up to 4013. The step would be 0, and the loop endless, for a half below 47,
    // which the branch for small sizes rules out. A bin may come up twice, as 8189 does at n =
    // 16384; that is harmless, since only maxima are kept.
    for (int k = 11; k < half; k += half / 47)
        bins.push_back(k);
    return bins;
}

// Both maxima run over all compared bins, and the test divides one by the other. Judging each bin
// by its own size would fail bins that are nearly zero, where rounding error outweighs the value.
struct CAccuracy {
    long double maxError = 0;
    long double maxReference = 0;
};

// Compares a packed transform with the DFT summed in long double from a table indexed by
// (j k) mod n.
CAccuracy CompareWithReference(const std::vector<double>& x, const std::vector<double>& packed) {
    const int n = static_cast<int>(x.size());
    std::vector<long double> cosines(static_cast<std::size_t>(n)), sines(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) {
        const long double angle = 2.0L * std::numbers::pi_v<long double> * t / n;
        cosines[static_cast<std::size_t>(t)] = std::cos(angle);
        sines[static_cast<std::size_t>(t)] = std::sin(angle);
    }
    CAccuracy accuracy;
    for (int k : BinsToCheck(n)) {
        long double re = 0, im = 0;
        for (int j = 0; j < n; ++j) {
            // Cosine and sine repeat every n steps, so the reduced index gives the same angle
            // without the rounding of a large argument. At n = 8, j = 5 and k = 3 the product 15
            // becomes 7, seven eighths of a turn.
            const std::size_t t = static_cast<std::size_t>((static_cast<long long>(j) * k) % n);
            re += x[static_cast<std::size_t>(j)] * cosines[t];
            // Added, not subtracted: the packed format holds the sum of x[j] sin(2 pi j k / n)
            // with a positive sign, the opposite of the imaginary part under the usual negative
            // exponent.
            im += x[static_cast<std::size_t>(j)] * sines[t];
        }
        // The imaginary part stays 0 for bins 0 and n / 2, whose sines vanish, so the format has
        // no slot for it. Their real parts share the first two places. At n = 8, bin 4 is read
        // from packed[1] and bin 3 from packed[6] and packed[7].
        long double oursRe, oursIm = 0;
        if (k == 0) {
            oursRe = packed[0];
        } else if (k == n / 2) {
            oursRe = packed[1];
        } else {
            oursRe = packed[static_cast<std::size_t>(2 * k)];
            oursIm = packed[static_cast<std::size_t>(2 * k + 1)];
        }
        accuracy.maxError = std::max({accuracy.maxError, std::fabs(oursRe - re), std::fabs(oursIm - im)});
        accuracy.maxReference = std::max({accuracy.maxReference, std::fabs(re), std::fabs(im)});
    }
    return accuracy;
}

class FFTAtSize : public testing::TestWithParam<int> {};

TEST_P(FFTAtSize, EqualsTheLongDoubleDFT) {
    const int n = GetParam();
    const std::vector<double> x = RandomSignal(n, static_cast<std::uint32_t>(n));
    const CAccuracy accuracy = CompareWithReference(x, Transformed(x));
    // Stops before the ratio in the failure message could divide by zero, and keeps the bound
    // below from shrinking to zero.
    ASSERT_GT(accuracy.maxReference, 0.0L);
    EXPECT_LE(accuracy.maxError, 1e-12L * accuracy.maxReference)
        << "relative error " << static_cast<double>(accuracy.maxError / accuracy.maxReference);
}

// Every instruction set the processor runs, the wider ones taking their own path through the bit
// reversal and the butterfly stages, against the baseline, on the same tables.
TEST_P(FFTAtSize, EveryInstructionSetAgreesWithTheBaselineToTheLastBit) {
    const int n = GetParam();
    const std::vector<double> x = RandomSignal(n, 7u);
    std::vector<double> baseline = x;
    CInspectableFFT fft;
    fft.SetCount(n);
    // The first transform after SetCount, so it also builds the tables that the later passes
    // reuse. A difference further down then comes from the passes and not from the tables.
    fft.ForwardWith(Detail::EInstructionSet::Baseline, baseline.data());
    for (Detail::EInstructionSet instructionSet :
         {Detail::EInstructionSet::Fastest, Detail::EInstructionSet::Avx2, Detail::EInstructionSet::Avx512}) {
        // Executing instructions that the processor lacks would end the whole test program, so
        // such a set is skipped rather than failed.
        if (!Detail::RunsInstructionSet(instructionSet))
            continue;
        SCOPED_TRACE("instruction set " + std::to_string(static_cast<int>(instructionSet)));
        std::vector<double> other = x;
        fft.ForwardWith(instructionSet, other.data());
        EXPECT_EQ(other, baseline);
    }
}

std::vector<int> AllSizes() {
    std::vector<int> sizes;
    // Fifteen sizes, from 2^1 to 2^15.
    for (int n = 2; n <= 32768; n *= 2)
        sizes.push_back(n);
    return sizes;
}

INSTANTIATE_TEST_SUITE_P(PowersOfTwo, FFTAtSize, testing::ValuesIn(AllSizes()),
                         [](const testing::TestParamInfo<int>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name; size 1024 becomes N1024.
                             std::string name = "N";
                             name += std::to_string(info.param);
                             return name;
                         });

TEST(FFT, PacksCosineAndPositiveSineParts) {
    // Each bin lies strictly between 0 and n / 2, so the signal makes whole turns and fills one
    // pair of places. Amplitude A comes out as A n / 2: the case {8, 3, 2.0, -0.5} expects a[6] =
    // 8 and a[7] = -2.
    struct CCase {
        int n;
        int bin;
        double cosineAmplitude;
        double sineAmplitude;
    };
    const CCase cases[] = {{8, 1, 0.0, 1.0},  {8, 3, 2.0, -0.5},    {32, 5, 1.0, 3.0},
                           {64, 1, 0.0, 1.0}, {64, 15, -1.5, 0.25}, {1024, 200, 0.5, 2.0}};
    for (const CCase& c : cases) {
        SCOPED_TRACE("n = " + std::to_string(c.n) + ", bin " + std::to_string(c.bin));
        std::vector<double> x(static_cast<std::size_t>(c.n));
        for (int j = 0; j < c.n; ++j) {
            const double angle = 2.0 * std::numbers::pi * c.bin * j / c.n;
            x[static_cast<std::size_t>(j)] = c.cosineAmplitude * std::cos(angle) + c.sineAmplitude * std::sin(angle);
        }
        const std::vector<double> a = Transformed(x);
        // Grows with n, as the expected values do: about 1e-9 at n = 1024.
        const double tolerance = 1e-12 * c.n;
        // Visits every place, so leakage into other bins or into the first two places fails as
        // well.
        for (int i = 0; i < c.n; ++i) {
            double expected = 0.0;
            if (i == 2 * c.bin)
                expected = c.cosineAmplitude * c.n / 2;
            else if (i == 2 * c.bin + 1)
                expected = c.sineAmplitude * c.n / 2;
            EXPECT_NEAR(a[static_cast<std::size_t>(i)], expected, tolerance) << "at a[" << i << "]";
        }
    }
}

TEST(FFT, PutsTheAlternatingSumInSecondPlace) {
    // The signal is +1, -1, +1 and so on, with 0.5 added to the first value. The alternation
    // cancels in the plain sum and adds up to n in the alternating one, while the impulse puts 0.5
    // into every real part. At n = 4 the input 1.5, -1, 1, -1 gives a[0] = 0.5 and a[1] = 4.5, so
    // swapped places would show.
    for (int n : {2, 4, 16, 64, 4096}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        std::vector<double> x(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j)
            x[static_cast<std::size_t>(j)] = (j % 2 == 0 ? 1.0 : -1.0) + (j == 0 ? 0.5 : 0.0);
        const std::vector<double> a = Transformed(x);
        EXPECT_NEAR(a[0], 0.5, 1e-12 * n);
        EXPECT_NEAR(a[1], n + 0.5, 1e-12 * n);
        for (int i = 2; i < n; ++i)
            EXPECT_NEAR(a[static_cast<std::size_t>(i)], i % 2 == 0 ? 0.5 : 0.0, 1e-12 * n) << "at a[" << i << "]";
    }
}

TEST(FFT, TransformsAUnitImpulseIntoAFlatSpectrum) {
    for (int n : {2, 8, 64, 128, 2048}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        std::vector<double> x(static_cast<std::size_t>(n), 0.0);
        // At j = 0 every cosine is 1 and every sine 0, so each bin gets exactly 1 and 0. The
        // comparisons below therefore allow no tolerance.
        x[0] = 1.0;
        const std::vector<double> a = Transformed(x);
        EXPECT_EQ(a[0], 1.0);
        EXPECT_EQ(a[1], 1.0);
        for (int k = 1; k < n / 2; ++k) {
            EXPECT_EQ(a[static_cast<std::size_t>(2 * k)], 1.0) << "R[" << k << "]";
            EXPECT_EQ(a[static_cast<std::size_t>(2 * k + 1)], 0.0) << "I[" << k << "]";
        }
    }
}

TEST(FFT, TransformsAConstantIntoItsSumAlone) {
    for (int n : {2, 8, 32, 64, 512, 8192}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const std::vector<double> a = Transformed(std::vector<double>(static_cast<std::size_t>(n), 1.0));
        EXPECT_EQ(a[0], static_cast<double>(n));
        for (int i = 1; i < n; ++i)
            EXPECT_EQ(a[static_cast<std::size_t>(i)], 0.0) << "at a[" << i << "]";
    }
}

TEST(FFT, StartsEmptyAndSizesTheWorkAreasWithTheCountSetThroughItsInterface) {
    CInspectableFFT fft;
    // Sizes are set and read through the two base interfaces, which checks that those calls reach
    // this class.
    Orvik::Containers::ICount& resizable = fft;
    const Orvik::Containers::IConstCount& counted = fft;
    EXPECT_EQ(counted.GetCount(), 0);
    EXPECT_EQ(fft.TableSize(), 0);
    // Empty only before the first SetCount; setting a count of 0 later still leaves two entries,
    // as the last case shows.
    EXPECT_EQ(fft.WorkAreaSize(), 0);

    struct CCase {
        int n;
        int workAreaSize; // int(sqrtf(n)) + 2
    };
    // One object runs through the cases in this order, so it grows and then shrinks. For 32768 the
    // root is 181.02, cut to 181, plus 2 makes 183.
    const CCase cases[] = {{2, 3}, {8, 4}, {1024, 34}, {32768, 183}, {64, 10}, {0, 2}};
    for (const CCase& c : cases) {
        SCOPED_TRACE("n = " + std::to_string(c.n));
        resizable.SetCount(c.n);
        EXPECT_EQ(counted.GetCount(), c.n);
        EXPECT_EQ(fft.TableSize(), c.n);
        EXPECT_EQ(fft.WorkAreaSize(), c.workAreaSize);
        EXPECT_EQ(fft.TwiddleLength(), 0);
    }
}

TEST(FFT, ReleasesTableMemoryWhenItShrinks) {
    CInspectableFFT fft;
    fft.SetCount(32768);
    fft.SetCount(64);
    // Looks at the capacity, because the size alone would read 64 even if the memory for 32768
    // values were still held.
    EXPECT_EQ(fft.TableCapacity(), 64);
}

TEST(FFT, TakesANegativeSizeAsZero) {
    CInspectableFFT fft;
    fft.SetCount(64);
    fft.SetCount(-16);
    EXPECT_EQ(fft.GetCount(), 0);
    EXPECT_EQ(fft.TableSize(), 0);
    EXPECT_EQ(fft.WorkAreaSize(), 2);
    // Room for a single value: Forward must not touch it, let alone read on as if the earlier size
    // of 64 still held.
    double value = 3.0;
    fft.Forward(&value);
    EXPECT_EQ(value, 3.0);
}

TEST(FFT, LeavesDataAloneAtSizesWithoutATransform) {
    for (int n : {0, 1, 3, 100, 96}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        TFFT<double> fft;
        fft.SetCount(n);
        // At least one element, so that size 0 also has a value whose change would be seen.
        std::vector<double> x = RandomSignal(std::max(n, 1), 3u);
        const std::vector<double> before = x;
        fft.Forward(x.data());
        EXPECT_EQ(x, before);
    }
}

TEST(FFT, KeepsItsTablesWhenTheSameSizeIsSetAgain) {
    for (int n : {16, 1024}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        CInspectableFFT fft;
        fft.SetCount(n);
        std::vector<double> x = RandomSignal(n, 1u);
        fft.Forward(x.data());
        const int twiddleLength = fft.TwiddleLength();
        const int cosineLength = fft.CosineLength();
        // Each table covers at least a quarter of the size: 4 entries at n = 16, 256 at n = 1024.
        EXPECT_GE(4 * twiddleLength, n);
        EXPECT_GE(4 * cosineLength, n);

        // Mark both tables; a rebuild would overwrite the marks.
        const int marks[] = {1, twiddleLength + 1};
        for (int i : marks)
            fft.Tables()[i] = 123.0;
        fft.SetCount(n);
        EXPECT_EQ(fft.TwiddleLength(), twiddleLength);
        EXPECT_EQ(fft.CosineLength(), cosineLength);
        // The output is of no interest here, since the marks spoil the tables; only their survival
        // is checked.
        fft.Forward(x.data());
        for (int i : marks)
            EXPECT_EQ(fft.Tables()[i], 123.0) << "at " << i;
    }
}

TEST(FFT, RebuildsItsTablesAfterASizeChange) {
    CInspectableFFT fft;
    fft.SetCount(1024);
    std::vector<double> first = RandomSignal(1024, 11u);
    fft.Forward(first.data());
    fft.SetCount(512);
    // Even a smaller size discards the tables, although the old ones were longer than needed.
    EXPECT_EQ(fft.TwiddleLength(), 0);
    std::vector<double> second = RandomSignal(512, 12u);
    fft.Forward(second.data());
    EXPECT_EQ(second, Transformed(RandomSignal(512, 12u)));
    fft.SetCount(1024);
    std::vector<double> third = RandomSignal(1024, 13u);
    fft.Forward(third.data());

    CInspectableFFT fresh;
    fresh.SetCount(1024);
    std::vector<double> expected = RandomSignal(1024, 13u);
    fresh.Forward(expected.data());
    EXPECT_EQ(third, expected);
    // Must hold before the comparison below, which reads as many entries from the fresh object as
    // the reused one has.
    ASSERT_EQ(fft.TablesLength(), fresh.TablesLength());
    EXPECT_TRUE(std::equal(fft.Tables(), fft.Tables() + fft.TablesLength(), fresh.Tables()));
}

TEST(FFT, RebuildsTheCosineTableWhenOnlyItIsStale) {
    CInspectableFFT fft;
    fft.Build(256);
    std::vector<double> x = RandomSignal(256, 5u);
    // Transformed works on a copy, so x is still the untouched input for the Forward below.
    const std::vector<double> expected = Transformed(x);
    fft.WorkArea()[Detail::kCosineLengthEntry] = 0;
    std::fill(fft.Tables() + fft.TwiddleLength(), fft.Tables() + fft.TablesLength(), 0.0);
    fft.Forward(x.data());
    EXPECT_EQ(x, expected);
}

TEST(FFT, StartsItsVectorTablesOnACacheLine) {
    for (int n : {64, 128, 4096}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        CInspectableFFT fft;
        fft.Build(n);
        // 64 bytes are eight doubles, so the start has to shift with the address of the
        // allocation.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(fft.Tables()) % 64, 0u);
        // The shifted start and both tables together must still fit into the n values that
        // SetCount provides.
        EXPECT_LE(fft.TableStart() + fft.TablesLength(), n);
    }
}

// A copied object finds its tables at another address; they are moved into line, not rebuilt.
TEST(FFT, MovesItsTablesWhenTheirStartNoLongerLinesUp) {
    const int n = 512;
    CInspectableFFT fft;
    fft.Build(n);
    const int start = fft.TableStart();
    const std::vector<double> tables(fft.Tables(), fft.Tables() + fft.TablesLength());
    const std::vector<double> input = RandomSignal(n, 10u);
    const std::vector<double> expected = Transformed(input);

    // Tries both ends of the eight possible offsets and one that always differs from the true
    // start: with start = 2 these are 0, 7 and 5.
    for (int otherStart : {0, 7, (start + 3) % 8}) {
        if (otherStart == start)
            continue;
        SCOPED_TRACE("tables found at " + std::to_string(otherStart));
        // Copies from the saved vector, because the old and new places inside the table overlap.
        std::copy(tables.begin(), tables.end(), fft.Table() + otherStart);
        fft.WorkArea()[Detail::kTableStartEntry] = otherStart;
        fft.Tables()[5] = 123.0; // a rebuild would overwrite the mark, a move carries it
        // Transforms a temporary whose result is dropped, as the mark makes it wrong. This call
        // only triggers the move.
        fft.Forward(std::vector<double>(input).data());
        EXPECT_EQ(fft.TableStart(), start);
        EXPECT_EQ(fft.Tables()[5], 123.0);

        // Takes the mark out again, so that the moved tables can be judged by an exact transform.
        fft.Tables()[5] = tables[5];
        std::vector<double> x = input;
        fft.Forward(x.data());
        EXPECT_EQ(x, expected);
    }
}

TEST(FFT, RebuildsItsTablesWhenTheirRecordedStartIsOutOfRange) {
    const int n = 256;
    CInspectableFFT fft;
    fft.Build(n);
    // Beyond the offsets 0 to 7 that lining up eight doubles can need, so nothing usable can be
    // moved from there.
    fft.WorkArea()[Detail::kTableStartEntry] = 99;
    std::vector<double> x = RandomSignal(n, 10u);
    fft.Forward(x.data());
    EXPECT_EQ(x, Transformed(RandomSignal(n, 10u)));
}

TEST(FFT, CopiesWorkOnTheirOwnTables) {
    std::vector<double> expected = RandomSignal(2048, 21u);
    const std::vector<double> input = expected;
    auto original = std::make_unique<TFFT<double>>();
    original->SetCount(2048);
    // Turns expected into the reference result and builds the tables, so the copies below are
    // taken from an object that already has them.
    original->Forward(expected.data());

    const TFFT<double> copy(*original);
    TFFT<double> assigned;
    assigned = *original;
    // Destroys the source before either copy is used; a copy that merely pointed at its tables
    // would now read freed memory.
    original.reset();
    // The braced list copies both objects and the loop variable copies them once more, so copies
    // of copies are tested too.
    for (TFFT<double> fft : {copy, assigned}) {
        EXPECT_EQ(fft.GetCount(), 2048);
        std::vector<double> x = input;
        fft.Forward(x.data());
        EXPECT_EQ(x, expected);
    }
}

TEST(FFT, TransformsWithoutAllocating) {
    for (int n : {8, 4096}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        TFFT<double> fft;
        fft.SetCount(n);
        std::vector<double> x = RandomSignal(n, 2u);
        // Created after SetCount and the signal, whose allocations are expected. Building the
        // tables in the first Forward falls inside the count and has to manage with the memory
        // SetCount reserved.
        const OrvikTest::CAllocationCounter counter;
        fft.Forward(x.data()); // builds the tables
        fft.Forward(x.data());
        EXPECT_EQ(counter.Count(), 0);
    }
}

} // namespace
