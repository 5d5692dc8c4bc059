// Tests of the second-order section responses: gain and phase against the transfer function
// evaluated with complex numbers, the edges of the frequency range, and the stored form.
#include "Orvik/Audio/DSP/Algorithm/BiquadFrequencyResponse.h"

#include "Orvik/Serialization/MemDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

using namespace Orvik::Audio::DSP::Algorithm;

namespace {

constexpr double kRate = 48000.0;

// H(e^jw) of y = b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2.
std::complex<double> Transfer(const SBiquadCoefficients& c, double frequency, double rate) {
    // This is the delay by one sample, e^-jw. Because the difference equation adds its feedback
    // terms, they are subtracted in the denominator below.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * frequency / rate);
    return (c.inputCoeff0 + c.inputCoeff1 * z1 + c.inputCoeff2 * z1 * z1) /
           (1.0 - c.outputCoeff1 * z1 - c.outputCoeff2 * z1 * z1);
}

// The fractional part in [0, 1).
double Turns(double value) { return value - std::floor(value); }

template <class Response> Response Make(const SBiquadCoefficients& c, double rate = kRate) {
    Response response;
    response.SetCoefficients(c);
    // An inverse rate of 0 stands for "no rate set"; a rate of 0 or less is turned into it here
    // instead of being divided by.
    response.SetInvSampleRate(rate > 0.0 ? 1.0 / rate : 0.0);
    return response;
}

struct SSection {
    const char* name;
    SBiquadCoefficients c;
};

// A resonant low pass, a notch-like section and a pure two-sample delay.
const SSection kSections[] = {
    {"resonant", {0.02, 0.04, 0.02, 1.6, -0.68}},
    {"notch", {1.0, -1.8, 1.0, 1.7, -0.81}},
    {"delay", {0.0, 0.0, 1.0, 0.0, 0.0}},
};

} // namespace

TEST(BiquadGain, IsTheMagnitudeOfTheTransferFunctionUpToHalfTheRate) {
    for (const SSection& section : kSections) {
        SCOPED_TRACE(section.name);
        const CBiquadGain gain = Make<CBiquadGain>(section.c);
        // Both ends of the range are in the list: 24000 Hz is exactly half the rate and still has
        // to be evaluated.
        for (double f : {0.0, 20.0, 440.0, 1000.0, 5000.0, 12000.0, 23999.0, 24000.0}) {
            SCOPED_TRACE(f);
            const double expected = std::abs(Transfer(section.c, f, kRate));
            // The tolerance is absolute for gains up to 1 and relative above, so the resonant peak
            // is not held to a tighter bound than a float can give.
            EXPECT_NEAR(gain.GetValue(static_cast<float>(f)), expected, 1e-6 * std::max(1.0, expected));
        }
    }
}

TEST(BiquadPhaseShift, IsThePhaseLagInTurnsUpToAWholeTurn) {
    for (const SSection& section : kSections) {
        SCOPED_TRACE(section.name);
        const CBiquadPhaseShift phase = Make<CBiquadPhaseShift>(section.c);
        // The list stops short of 24000 Hz: there the resonant section's numerator is 0.02 - 0.04
        // + 0.02 = 0, and zero has no phase to compare.
        for (double f : {20.0, 440.0, 1000.0, 5000.0, 12000.0, 23000.0}) {
            SCOPED_TRACE(f);
            const double value = phase.GetValue(static_cast<float>(f));
            EXPECT_GT(value, -1.0);
            EXPECT_LT(value, 1.0);
            const double lag = -std::arg(Transfer(section.c, f, kRate)) / (2.0 * std::numbers::pi);
            // The two values may differ by a whole turn, as std::arg folds its angle. For a value
            // of 0.75 and a lag of -0.25 this gives Turns(1.5) - 0.5 = 0.
            const double difference = Turns(value - lag + 0.5) - 0.5; // nearest whole turn removed
            EXPECT_NEAR(difference, 0.0, 1e-5);
        }
    }
}

TEST(BiquadPhaseShift, IsTheUnwrappedDifferenceOfNumeratorAndDenominatorAngles) {
    // A one-sample delay has the lag f / fs; a pole alone gives the difference of 0 and an angle
    // just under a whole turn, so the value is negative rather than wrapped into [0, 1).
    const CBiquadPhaseShift delay = Make<CBiquadPhaseShift>({0.0, 1.0, 0.0, 0.0, 0.0});
    // 12000 / 48000 is a quarter of a turn.
    EXPECT_NEAR(delay.GetValue(12000.0f), 0.25, 1e-6);
    const CBiquadPhaseShift pole = Make<CBiquadPhaseShift>({1.0, 0.0, 0.0, 0.5, 0.0});
    const double value = pole.GetValue(4000.0f);
    const double lag = -std::arg(Transfer({1.0, 0.0, 0.0, 0.5, 0.0}, 4000.0, kRate)) / (2.0 * std::numbers::pi);
    EXPECT_LT(value, 0.0);
    // The lag is about 0.066 turns. The denominator's angle is taken as about 0.934, so the value
    // is 0 - 0.934, and adding one turn gives the lag again.
    EXPECT_NEAR(value + 1.0, lag, 1e-6);
}

TEST(BiquadResponses, AnswerZeroJustAboveHalfTheRateButEvaluateHalfTheRate) {
    const SBiquadCoefficients c{1.0, 0.5, 0.25, 0.0, 0.0};
    const CBiquadGain gain = Make<CBiquadGain>(c, 1000.0);
    const CBiquadPhaseShift phase = Make<CBiquadPhaseShift>({0.0, 1.0, 0.0, 0.0, 0.0}, 1000.0);
    // Half of the 1000 Hz rate is 500, so 500.01 is already outside and reads exactly 0, while 500
    // itself is still evaluated below.
    EXPECT_EQ(gain.GetValue(500.01f), 0.0f);
    EXPECT_EQ(phase.GetValue(500.01f), 0.0f);
    EXPECT_NEAR(gain.GetValue(500.0f), 0.75, 1e-9); // |1 - 0.5 + 0.25|
    // A delay of one sample at half the rate is 500 / 1000, half a turn.
    EXPECT_NEAR(phase.GetValue(500.0f), 0.5, 1e-6);
}

TEST(BiquadResponses, WithoutARateEveryFrequencyReadsTheDCResponse) {
    const SBiquadCoefficients c{0.3, -0.9, 0.2, 0.5, -0.25};
    const CBiquadGain gain = Make<CBiquadGain>(c, 0.0);
    // With an inverse rate of 0 every frequency becomes angle 0, where each delay term is 1. The
    // coefficients simply add up: |-0.4| / |0.75|, about 0.533.
    const float dc = static_cast<float>(std::fabs(0.3 - 0.9 + 0.2) / std::fabs(1.0 - 0.5 + 0.25));
    for (float f : {0.0f, 1000.0f, 1e9f})
        EXPECT_FLOAT_EQ(gain.GetValue(f), dc) << f;
}

TEST(BiquadResponses, AUnitSectionHasGainOneAndPhaseZero) {
    const CBiquadGain gain = Make<CBiquadGain>({1.0, 0.0, 0.0, 0.0, 0.0});
    const CBiquadPhaseShift phase = Make<CBiquadPhaseShift>({1.0, 0.0, 0.0, 0.0, 0.0});
    for (float f : {0.0f, 100.0f, 10000.0f, 24000.0f}) {
        // Exact comparison holds because the numerator and the denominator are both 1 whatever the
        // frequency.
        EXPECT_EQ(gain.GetValue(f), 1.0f) << f;
        EXPECT_EQ(phase.GetValue(f), 0.0f) << f;
    }
}

TEST(BiquadResponses, AreStoredAsSixNamedDoublesAndReadBack) {
    const SBiquadCoefficients c{0.1, 0.2, 0.3, 0.4, 0.5};
    const CBiquadPhaseShift source = Make<CBiquadPhaseShift>(c, 44100.0);
    Orvik::Serialization::CMemDataObject content;
    ASSERT_TRUE(source.Serialize(content));
    // The count guards against extra values, which the reads by name below would not notice.
    EXPECT_EQ(content.GetValuesCount(), 6);
    const struct {
        const char* name;
        double value;
    } kValues[] = {{"inputCoeff0", 0.1},  {"inputCoeff1", 0.2},  {"inputCoeff2", 0.3},
                   {"outputCoeff1", 0.4}, {"outputCoeff2", 0.5}, {"invSampleRate", 1.0 / 44100.0}};
    for (const auto& expected : kValues) {
        double stored = 0.0;
        EXPECT_TRUE(content.ReadDouble(expected.name, stored)) << expected.name;
        EXPECT_EQ(stored, expected.value) << expected.name;
    }
    // The gain reads what a phase shift wrote: the two classes share one stored form.
    CBiquadGain read;
    ASSERT_TRUE(read.DeSerialize(content));
    EXPECT_EQ(read.GetCoefficients(), c);
    EXPECT_EQ(read.GetInvSampleRate(), 1.0 / 44100.0);
}

TEST(BiquadResponses, AReadWithAMissingValueFailsButTakesTheOthers) {
    Orvik::Serialization::CMemDataObject content;
    ASSERT_TRUE(Make<CBiquadGain>({0.1, 0.2, 0.3, 0.4, 0.5}, 1000.0).Serialize(content));
    ASSERT_TRUE(content.RemoveValue("inputCoeff1"));
    // The nines mark whatever the read leaves alone.
    CBiquadGain read = Make<CBiquadGain>({9.0, 9.0, 9.0, 9.0, 9.0}, 0.0);
    EXPECT_FALSE(read.DeSerialize(content));
    // Only the missing coefficient keeps its 9; those after it are still read. A failed read
    // therefore leaves a mix of old and new values, not the old state.
    EXPECT_EQ(read.GetCoefficients(), (SBiquadCoefficients{0.1, 9.0, 0.3, 0.4, 0.5}));
    EXPECT_EQ(read.GetInvSampleRate(), 1.0 / 1000.0);
}

TEST(BiquadResponses, ClonesAreIndependentCopiesOfTheSameClass) {
    CBiquadGain gain = Make<CBiquadGain>({1.0, 0.5, 0.0, 0.0, 0.0});
    const std::unique_ptr<Orvik::Math::IFunction> clone(gain.Clone());
    ASSERT_NE(dynamic_cast<CBiquadGain*>(clone.get()), nullptr);
    // Clearing the original must not reach the clone, which still gives 1 + 0.5 = 1.5 at 0 Hz,
    // while the original's numerator is now 0.
    gain.SetCoefficients({});
    EXPECT_FLOAT_EQ(clone->GetValue(0.0f), 1.5f);
    EXPECT_EQ(gain.GetValue(0.0f), 0.0f);
    // The source is a temporary that dies with this statement, so the clone has to stand on its
    // own.
    const std::unique_ptr<Orvik::Math::IFunction> phase(CBiquadPhaseShift().Clone());
    EXPECT_STREQ(phase->GetTypeId(), CBiquadPhaseShift::ClassId);
}
