// Tests of the Butterworth cascades and the Linkwitz-Riley crossovers built from them: responses,
// order changes, pass-through at order 0, denormal flushing and the stable range of angles.
#include "Orvik/Audio/DSP/Algorithm/CrossoverFilters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

using Orvik::Audio::DSP::Algorithm::CCrossoverBank;
using Orvik::Audio::DSP::Algorithm::CCrossoverFilters;
using Orvik::Audio::DSP::Algorithm::TButterworthFilter;
using Orvik::Audio::DSP::Algorithm::TFiltersCascade;

namespace {

constexpr double kCrossoverRate = 44100.0;

// The angle is in radians per sample, computed in double and rounded to float once at the end:
// 1000 Hz at 44100 Hz gives about 0.1425, and half the rate gives pi.
float CrossoverAngleOf(double hertz, double rate = kCrossoverRate) {
    return static_cast<float>(2.0 * std::numbers::pi * hertz / rate);
}

double CrossoverdB(double gain) { return 20.0 * std::log10(gain); }

// The impulse response of `step` (one sample in, one out), long enough for every crossover here
// to have died away.
template <class Step> std::vector<double> CrossoverImpulseResponse(Step&& step, int length = 16384) {
    std::vector<double> response(static_cast<std::size_t>(length));
    for (int n = 0; n < length; ++n)
        response[static_cast<std::size_t>(n)] = step(n == 0 ? 1.0f : 0.0f);
    return response;
}

// |H(e^jw)| from an impulse response.
double CrossoverGainAt(const std::vector<double>& response, double w) {
    // The transform is summed directly instead of through an FFT, so w may be any angle and not
    // just a bin frequency.
    std::complex<double> sum = 0.0;
    for (std::size_t n = 0; n < response.size(); ++n)
        sum += response[n] * std::polar(1.0, -w * static_cast<double>(n));
    return std::abs(sum);
}

CCrossoverFilters MakeCrossover(int order, float angle) {
    // The calls depend on their order: the maximum comes first because SetOrder cannot use more
    // sections than the capacity holds, and the angle comes last so that the coefficients suit the
    // chosen order. Room for order 8 also leaves idle sections that the order-change tests can
    // switch on.
    CCrossoverFilters crossover;
    crossover.SetMaxOrder(8);
    crossover.SetOrder(order);
    crossover.SetCrossover(angle);
    return crossover;
}

} // namespace

TEST(FiltersCascade, OrderSetsSectionsAndFirstOrderStage) {
    // An order splits into order / 2 second-order sections, plus a first-order stage when it is
    // odd, so 7 gives three sections and the extra stage. A negative order counts as 0.
    const struct {
        int order, sections;
        bool odd;
    } kCases[] = {{0, 0, false}, {1, 0, true}, {2, 1, false}, {3, 1, true},
                  {4, 2, false}, {7, 3, true}, {-2, 0, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.order);
        const TFiltersCascade<float> cascade(c.order);
        EXPECT_EQ(cascade.GetSectionsCount(), c.sections);
        EXPECT_EQ(cascade.GetCapacity(), c.sections);
        EXPECT_EQ(cascade.IsOdd(), c.odd);
    }
    // The step is pi divided by the order, the angle between neighbouring Butterworth poles.
    EXPECT_DOUBLE_EQ(TFiltersCascade<float>(4).GetStep(), std::numbers::pi / 4.0);
    EXPECT_EQ(TButterworthFilter<float>().GetSectionsCount(), 2);
}

TEST(FiltersCascade, OrderAboveTheCapacityUsesEverySectionAndTakesItsOddness) {
    TButterworthFilter<float> filter;
    // Room for order 4 is two sections. Order 7 asks for three and a first-order stage, so it gets
    // both sections and the stage, which together act as order 5.
    filter.SetMaxOrder(4);
    filter.SetOrder(7);
    EXPECT_EQ(filter.GetSectionsCount(), 2);
    EXPECT_TRUE(filter.IsOdd());
}

TEST(FiltersCascade, SetOrderClearsOnlyStagesThatBecomeActive) {
    CCrossoverFilters crossover = MakeCrossover(2, CrossoverAngleOf(1000.0));
    // Ten samples of a step leave a non-zero state in the one active section, so keeping it can be
    // told from clearing it.
    for (int n = 0; n < 10; ++n)
        crossover.ProcessLow(1.0f);
    auto& lowPass = crossover.GetLowPass1();
    const double kept = lowPass.GetSection(0).y1;
    lowPass.GetSection(1).y1 = 5.0; // left over from an earlier, higher order
    lowPass.GetFirstOrder().y1 = 5.0;
    // Order 5 switches on section 1 and the first-order stage. Without clearing, the planted 5.0
    // would come out as a burst at the next sample, while section 0 was running already and must
    // carry its signal on without a break.
    lowPass.SetOrder(5);
    EXPECT_EQ(lowPass.GetSection(0).y1, kept);
    EXPECT_EQ(lowPass.GetSection(1).y1, 0.0);
    EXPECT_EQ(lowPass.GetFirstOrder().y1, 0.0);
}

TEST(FiltersCascade, SetMaxOrderClearsTheFirstOrderStageWithTheSections) {
    CCrossoverFilters crossover = MakeCrossover(3, CrossoverAngleOf(1000.0));
    auto& lowPass = crossover.GetLowPass1();
    for (int n = 0; n < 50; ++n)
        lowPass.Process(1.0f);
    ASSERT_NE(lowPass.GetFirstOrder().y1, 0.0);
    lowPass.SetMaxOrder(3);
    lowPass.SetOrder(3);
    // The coefficients are cleared along with the state, so the stage gives silence until an angle
    // is set again.
    EXPECT_EQ(lowPass.GetFirstOrder().b0, 0.0);
    EXPECT_EQ(lowPass.GetFirstOrder().fb, 0.0);
    EXPECT_EQ(lowPass.Process(0.0f), 0.0f); // nothing of the earlier signal rings on
}

TEST(FiltersCascade, DroppingTheFirstOrderStageKeepsItsCoefficients) {
    CCrossoverFilters crossover = MakeCrossover(3, CrossoverAngleOf(1000.0));
    auto& lowPass = crossover.GetLowPass1();
    EXPECT_EQ(lowPass.GetSectionsCount(), 1);
    const double b0 = lowPass.GetFirstOrder().b0;
    ASSERT_NE(b0, 0.0);
    // Leaving the odd order just stops the stage from running, so its coefficients are still there
    // to compare.
    lowPass.SetOrder(4);
    EXPECT_FALSE(lowPass.IsOdd());
    EXPECT_EQ(lowPass.GetFirstOrder().b0, b0);
    // No longer run: one impulse through the two sections alone.
    lowPass.SetOrder(2);
    // Neither filter has processed a sample yet, so both start from zero state with equal
    // coefficients. A first-order stage that still ran in lowPass would scale its first output by
    // b0 and show up here.
    TButterworthFilter<float> reference(2);
    reference.CopyCoefficients(lowPass);
    EXPECT_FLOAT_EQ(lowPass.Process(1.0f), reference.Process(1.0f));
}

TEST(FiltersCascade, OrderZeroPassesItsInput) {
    TFiltersCascade<float> cascade(0);
    for (const float x : {0.5f, -1.0f, 3.0f})
        EXPECT_EQ(cascade.Process(x), x);
    CCrossoverFilters crossover; // order 0 until a bank sizes it
    crossover.SetCrossover(CrossoverAngleOf(1000.0));
    EXPECT_EQ(crossover.ProcessLow(0.25f), 0.25f);
    // With no stages the all-pass returns its input too, so the high band, taken as all-pass minus
    // low, is exactly zero.
    EXPECT_EQ(crossover.GetAllPass().Process(0.25f) - 0.25f, 0.0f); // nothing remains above
}

TEST(FiltersCascade, DecayingSignalEndsAtExactZero) {
    CCrossoverFilters crossover = MakeCrossover(4, CrossoverAngleOf(300.0));
    crossover.ProcessLow(1.0f);
    // This is the last section of the second low-pass, held by reference so that the loop sees its
    // live state.
    const auto& section = crossover.GetLowPass2().GetSection(1);
    int n = 0;
    // The limit ends the loop if the state settles on a tiny non-zero value instead of reaching
    // zero.
    for (; n < 1000000 && (section.y1 != 0.0 || section.y2 != 0.0); ++n) {
        crossover.ProcessLow(0.0f);
        ASSERT_TRUE(section.y1 == 0.0 || std::isnormal(section.y1)) << n; // never subnormal
    }
    EXPECT_LT(n, 1000000);
    EXPECT_EQ(section.y1, 0.0);
    EXPECT_EQ(section.y2, 0.0);
    EXPECT_EQ(crossover.ProcessLow(0.0f), 0.0f);
}

TEST(FiltersCascade, NotANumberPassesOnWithoutStayingInTheState) {
    CCrossoverFilters crossover = MakeCrossover(3, CrossoverAngleOf(1000.0));
    // A recursive stage that stored a NaN output would feed it back for good, so the state has to
    // drop it even though the output shows it.
    EXPECT_TRUE(std::isnan(crossover.ProcessLow(std::numeric_limits<float>::quiet_NaN())));
    // Each stage keeps the NaN as a previous input for up to two samples and hands it on; after
    // that every state is finite again.
    for (int n = 0; n < 16; ++n)
        crossover.ProcessLow(0.0f);
    // Order 3 runs four stages, a section and a first-order stage in each low-pass. At two samples
    // each the NaN is gone after at most 8 samples, well within the 16 fed above.
    EXPECT_TRUE(std::isfinite(crossover.ProcessLow(1.0f)));
}

TEST(Crossover, OrderFourAt1kHzSplitsAtMinus3And6dB) {
    const float w = CrossoverAngleOf(1000.0);
    CCrossoverFilters crossover = MakeCrossover(4, w);
    EXPECT_EQ(crossover.GetLowPass1().GetSectionsCount(), 2);
    // A second crossover keeps the two measurements apart, because running the first low-pass
    // alone would leave its state in the way of the full low band.
    CCrossoverFilters single = MakeCrossover(4, w);
    const auto lowPass = CrossoverImpulseResponse([&](float x) { return single.GetLowPass1().Process(x); });
    const auto low = CrossoverImpulseResponse([&](float x) { return crossover.ProcessLow(x); });
    // One Butterworth low-pass has a gain of 1/sqrt(2) at its corner, which is -3.01 dB. Two in
    // series multiply to 1/2, which is -6.02 dB.
    EXPECT_NEAR(CrossoverdB(CrossoverGainAt(lowPass, w)), -3.0103, 0.01);
    EXPECT_NEAR(CrossoverdB(CrossoverGainAt(low, w)), -6.0206, 0.01);
}

TEST(Crossover, AllPassHasUnitGainAndBandsSumToIt) {
    for (int order = 1; order <= 8; ++order) {
        SCOPED_TRACE(order);
        CCrossoverFilters crossover = MakeCrossover(order, CrossoverAngleOf(1000.0));
        // Each response needs stages that start from silence, so the all-pass alone is measured on
        // its own crossover.
        CCrossoverFilters allPassOnly = MakeCrossover(order, CrossoverAngleOf(1000.0));
        const auto allPass = CrossoverImpulseResponse([&](float x) { return allPassOnly.GetAllPass().Process(x); });
        // Low band plus what remains above it: the all-pass output, whatever the order.
        const auto sum = CrossoverImpulseResponse([&](float x) {
            const float low = crossover.ProcessLow(x);
            // The high band is formed by subtraction, so adding the low band back gives the
            // all-pass output up to float rounding.
            const float high = crossover.GetAllPass().Process(x) - low;
            return low + high;
        });
        for (double hertz : {20.0, 200.0, 1000.0, 5000.0, 20000.0}) {
            const double w = CrossoverAngleOf(hertz);
            EXPECT_NEAR(CrossoverdB(CrossoverGainAt(allPass, w)), 0.0, 0.01) << hertz;
            EXPECT_NEAR(CrossoverdB(CrossoverGainAt(sum, w)), 0.0, 0.01) << hertz;
        }
    }
}

TEST(Crossover, AnglesOutsideTheStableRangeStayFinite) {
    // 20000 Hz at a rate of 32000 Hz is 1.25 pi, beyond the half-rate angle of pi, as happens when
    // a crossover setting outlives a drop in the rate.
    const float kAngles[] = {
        CrossoverAngleOf(20000.0, 32000.0),      static_cast<float>(std::numbers::pi),  4.0f, 0.0f, -1.0f,
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (const float angle : kAngles) {
        for (int order : {3, 4}) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << " order " << order);
            CCrossoverFilters crossover = MakeCrossover(order, angle);
            TButterworthFilter<float> allPass(order);
            allPass.SetAllPass(angle);
            float largest = 0.0f;
            for (int n = 0; n < 20000; ++n) {
                // The pattern repeats every 7 samples and has a mean of about -0.11, so it drives
                // the filters at zero frequency and at several higher ones.
                const float x = (n % 7 == 0) ? 1.0f : -0.3f;
                const float low = crossover.ProcessLow(x);
                const float high = crossover.GetAllPass().Process(x) - low;
                const float compensated = allPass.Process(x);
                ASSERT_TRUE(std::isfinite(low) && std::isfinite(high) && std::isfinite(compensated)) << n;
                largest = std::max({largest, std::fabs(low), std::fabs(high), std::fabs(compensated)});
            }
            // An unstable filter can grow slowly and still be finite after 20000 samples, so the
            // size of the output is bounded as well.
            EXPECT_LT(largest, 1000.0f);
        }
    }
}

TEST(Crossover, CopyCoefficientsTakesTheSourceCoefficientsButNotItsState) {
    CCrossoverFilters source = MakeCrossover(5, CrossoverAngleOf(700.0));
    for (int n = 0; n < 5; ++n)
        source.ProcessLow(1.0f);
    // Both crossovers have order 5, so their stages correspond one to one, while their angles
    // differ and so do their coefficients before the copy.
    CCrossoverFilters target = MakeCrossover(5, CrossoverAngleOf(3000.0));
    target.CopyCoefficients(source);
    EXPECT_EQ(target.GetLowPass1().GetSection(1).b0, source.GetLowPass1().GetSection(1).b0);
    EXPECT_EQ(target.GetAllPass().GetFirstOrder().fb, source.GetAllPass().GetFirstOrder().fb);
    // The target has processed nothing, so its state must still be zero although the source has
    // run five samples.
    EXPECT_EQ(target.GetLowPass1().GetSection(0).y1, 0.0);
}

TEST(CrossoverBank, HoldsCrossoversAndAllPassesForTheBandCount) {
    // Splitting into n bands takes n - 1 crossovers and n - 2 all-passes, neither going below
    // zero: 5 bands need 4 and 3.
    const struct {
        int bands, crossovers, allPasses;
    } kCases[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 2, 1}, {5, 4, 3}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.bands);
        CCrossoverBank bank(6, c.bands);
        EXPECT_EQ(bank.GetCrossoversCapacity(), c.crossovers);
        EXPECT_EQ(bank.GetAllPassesCapacity(), c.allPasses);
        for (int k = 0; k < c.crossovers; ++k)
            EXPECT_EQ(bank.GetCrossover(k).GetAllPass().GetSectionsCount(), 3);
        for (int k = 0; k < c.allPasses; ++k)
            EXPECT_EQ(bank.GetAllPass(k).GetCapacity(), 3);
        // Counts are clamped to the range from 0 to the capacity instead of being refused.
        bank.SetCrossoversCount(99);
        EXPECT_EQ(bank.GetCrossoversCount(), c.crossovers);
        bank.SetAllPassesCount(-1);
        EXPECT_EQ(bank.GetAllPassesCount(), 0);
    }
}
