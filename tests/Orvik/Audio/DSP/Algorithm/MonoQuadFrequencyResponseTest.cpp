// Tests of the first-order section responses: gain and phase against the transfer function, the
// edges of the frequency range and the stored form.
#include "Orvik/Audio/DSP/Algorithm/MonoQuadFrequencyResponse.h"

#include "Orvik/Serialization/MemDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

using namespace Orvik::Audio::DSP::Algorithm;

namespace {

// Half the rate is 22050 Hz: the sweep below ends exactly on it, and 22051 Hz is the first whole
// frequency beyond it.
constexpr double kMonoQuadRate = 44100.0;

std::complex<double> MonoQuadTransfer(const SMonoQuadCoefficients& c, double frequency) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * frequency / kMonoQuadRate);
    return (c.inputCoeff0 + c.inputCoeff1 * z1) / (1.0 - c.outputCoeff1 * z1);
}

template <class Response>
Response MakeMonoQuad(const SMonoQuadCoefficients& c, double invSampleRate = 1.0 / kMonoQuadRate) {
    Response response;
    response.SetCoefficients(c);
    response.SetInvSampleRate(invSampleRate);
    return response;
}

// A one-pole low pass and a first-order high shelf.
const SMonoQuadCoefficients kMonoQuadSections[] = {{0.1, 0.0, 0.9}, {1.2, -0.9, 0.6}};

} // namespace

TEST(MonoQuadResponses, FollowTheTransferFunctionInGainAndPhase) {
    for (const SMonoQuadCoefficients& c : kMonoQuadSections) {
        const CMonoQuadGain gain = MakeMonoQuad<CMonoQuadGain>(c);
        const CMonoQuadPhaseShift phase = MakeMonoQuad<CMonoQuadPhaseShift>(c);
        for (double f : {0.0, 50.0, 1000.0, 8000.0, 20000.0, 22050.0}) {
            SCOPED_TRACE(f);
            const std::complex<double> h = MonoQuadTransfer(c, f);
            // The angle is rounded to single precision before the sines are taken.
            EXPECT_NEAR(gain.GetValue(static_cast<float>(f)), std::abs(h), 1e-5 * std::max(1.0, std::abs(h)));
            // The phase shift is measured in cycles and is positive for a delay, hence the changed
            // sign and the division by a full turn.
            const double lag = -std::arg(h) / (2.0 * std::numbers::pi);
            const double value = phase.GetValue(static_cast<float>(f));
            // Phases that differ by whole cycles are equal, so the nearest whole number is removed
            // first: a value of 0.9 against a lag of -0.1 becomes -0.1.
            EXPECT_NEAR(value - std::round(value - lag), lag, 1e-5);
        }
    }
}

TEST(MonoQuadResponses, AnswerZeroAboveHalfTheRateAndTheDCGainWithoutARate) {
    const SMonoQuadCoefficients c{0.5, 0.25, 0.5};
    EXPECT_EQ(MakeMonoQuad<CMonoQuadGain>(c).GetValue(22051.0f), 0.0f);
    EXPECT_EQ(MakeMonoQuad<CMonoQuadPhaseShift>(c).GetValue(22051.0f), 0.0f);
    // An inverse rate of 0 makes the angle 0 at every frequency, so even 1 MHz is answered with
    // the gain at 0 Hz.
    const CMonoQuadGain noRate = MakeMonoQuad<CMonoQuadGain>(c, 0.0);
    EXPECT_FLOAT_EQ(noRate.GetValue(1e6f), 1.5f); // |0.5 + 0.25| / |1 - 0.5|
}

// The gain writes and the phase shift reads, so both classes must keep the same names. All four
// numbers are exact in binary, which allows exact comparison. Removing one name is enough to make
// the read fail.
TEST(MonoQuadResponses, AreStoredAsFourNamedDoubles) {
    const CMonoQuadGain source = MakeMonoQuad<CMonoQuadGain>({0.25, -0.5, 0.75}, 0.125);
    Orvik::Serialization::CMemDataObject content;
    ASSERT_TRUE(source.Serialize(content));
    EXPECT_EQ(content.GetValuesCount(), 4);
    for (const char* name : {"inputCoeff0", "inputCoeff1", "outputCoeff1", "invSampleRate"})
        EXPECT_TRUE(content.HasValue(name)) << name;
    CMonoQuadPhaseShift read;
    ASSERT_TRUE(read.DeSerialize(content));
    EXPECT_EQ(read.GetCoefficients(), (SMonoQuadCoefficients{0.25, -0.5, 0.75}));
    EXPECT_EQ(read.GetInvSampleRate(), 0.125);
    ASSERT_TRUE(content.RemoveValue("outputCoeff1"));
    EXPECT_FALSE(read.DeSerialize(content));
}
