// Tests of the brickwall limiter: unchanged quiet signals, a ceiling of 1 for every input, its
// ramp, tail, gain report and descriptions.
#include "Orvik/Audio/DSP/Filters/BrickwallLimiter.h"

#include "FilterTestSupport.h"
#include "Orvik/Audio/DSP/Algorithm/FastTodB.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Orvik::Audio::DSP;
using Orvik::Audio::DSP::Filters::CBrickwallLimiter;
using OrvikTest::Values;

// Runs mono blocks through a limiter and checks the samples, gain, tail and ramp that result.
// Prepare sets the sampling rate first and then applies the two parameters, in the order release
// in seconds, knee depth in dB. Processing moves the gain, so what GetGain returns depends on the
// blocks already run. The decibel output is read after UpdateOutputs, and setting the rate again
// returns the gain to 1.
TEST(BrickwallLimiter, PassesAHalfScaleSineUnchangedWithA6dBKnee) {
    CBrickwallLimiter limiter;
    OrvikTest::Prepare(limiter, 44100.0, Values({0.1f, 6.0f}));
    // A depth of 6 dB puts the knee at 10^(-6/20) = 0.5012, just above this peak of 0.5, so the
    // gain stays at exactly 1 and the samples can be compared for equality.
    const std::vector<float> sine = OrvikTest::Sine(997.0, 44100.0, 4410, 0.5f);
    EXPECT_EQ(OrvikTest::ProcessMono(limiter, sine), sine);
    EXPECT_EQ(limiter.GetGain(), 1.0f);
}

TEST(BrickwallLimiter, NeverOutputsAMagnitudeAboveOne) {
    const struct {
        const char* name;
        std::vector<float> input;
    } kSignals[] = {
        {"loud noise", OrvikTest::Noise(20000, 20.0f)},
        {"sine at 4", OrvikTest::Sine(440.0, 48000.0, 20000, 4.0f)},
        {"sine at 1.2", OrvikTest::Sine(3000.0, 48000.0, 20000, 1.2f)},
        {"steps",
         [] {
             std::vector<float> steps(20000, 0.0f);
             for (std::size_t n = 0; n < steps.size(); ++n)
                 steps[n] = (n / 1000) % 2 == 0 ? 0.3f : -100.0f;
             return steps;
         }()},
    };
    for (float kneeDepth : {0.0f, 0.5f, 6.0f, 20.0f, -3.0f}) {
        for (float release : {0.0f, 0.01f, 0.5f}) {
            for (const auto& signal : kSignals) {
                SCOPED_TRACE(testing::Message() << signal.name << ", knee " << kneeDepth << " dB, release " << release);
                // A new limiter for each combination keeps the envelope of one signal from
                // lowering the gain of the next.
                CBrickwallLimiter limiter;
                OrvikTest::Prepare(limiter, 48000.0, Values({release, kneeDepth}));
                for (float y : OrvikTest::ProcessMono(limiter, signal.input))
                    ASSERT_LE(std::fabs(y), 1.0f + 1e-6f);
            }
        }
    }
}

TEST(BrickwallLimiter, ReportsItsGainInDecibelsAndItsTail) {
    CBrickwallLimiter limiter;
    OrvikTest::Prepare(limiter, 48000.0, Values({0.1f, 6.0f}));
    // 19200 samples are 0.4 s at 48 kHz, four times the release of 0.1 s.
    EXPECT_EQ(limiter.GetTailSize(), 19200);
    OrvikTest::ProcessMono(limiter, std::vector<float>(10, 2.0f));
    // A steady level of 2 needs a gain of 1/2 to come out at 1.
    EXPECT_FLOAT_EQ(limiter.GetGain(), 0.5f);
    limiter.UpdateOutputs();
    EXPECT_FLOAT_EQ(limiter.GetOutputParamsValues().GetValue(0), Algorithm::FastTodB(0.5f));
    bool reset = false;
    limiter.SetSamplingRate(48000.0, reset); // resets: gain 1, envelope 0
    EXPECT_EQ(limiter.GetGain(), 1.0f);
    // The reset also clears the reported value, without another call to UpdateOutputs.
    EXPECT_EQ(limiter.GetOutputParamsValues().GetValue(0), 0.0f);
}

TEST(BrickwallLimiter, RampsItsReleaseAndKneeInsideABlock) {
    CBrickwallLimiter limiter;
    OrvikTest::Prepare(limiter, 48000.0, Values({0.1f, 6.0f}));
    const auto variations = OrvikTest::Variations({{0.1f, 6.0f}, {0.0001f, 0.01f}});
    OrvikTest::ProcessMono(limiter, OrvikTest::Noise(100, 0.1f), variations.get());
    // After 100 samples the release is 0.1 + 0.01 = 0.11 s, or 5280 samples, and the depth is 7
    // dB, a knee of about 0.447.
    EXPECT_NEAR(limiter.GetRampEntry(0).releaseLength, (0.1f + 100 * 0.0001f) * 48000.0f, 0.1f);
    EXPECT_NEAR(limiter.GetRampEntry(0).knee, std::pow(10.0f, -(6.0f + 100 * 0.01f) * 0.05f), 1e-5f);
}

TEST(BrickwallLimiter, DescribesItselfAndCopies) {
    CBrickwallLimiter limiter;
    EXPECT_STREQ(limiter.GetProductInfo().GetName(), "Brickwall Limiter");
    EXPECT_STREQ(limiter.GetProductInfo().GetVersion(), "1");
    EXPECT_EQ(limiter.GetInputParamsInfo().GetCount(), 2);
    EXPECT_EQ(limiter.GetOutputParamsInfo().GetCount(), 1);
    EXPECT_EQ(limiter.GetOutputParamsValues().GetCount(), 1);
    OrvikTest::Prepare(limiter, 44100.0, Values({0.2f, 3.0f}));
    OrvikTest::ProcessMono(limiter, OrvikTest::Noise(500, 3.0f, 1));
    // Cloning after a loud block means the copy must carry the envelope as well as the parameters
    // to match the next output exactly.
    const std::unique_ptr<IFilter> clone(limiter.Clone());
    const std::vector<float> next = OrvikTest::Noise(500, 3.0f, 2);
    EXPECT_EQ(OrvikTest::ProcessMono(*clone, next), OrvikTest::ProcessMono(limiter, next));
}
