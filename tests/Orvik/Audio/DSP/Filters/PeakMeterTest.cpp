// Tests of the level meter: pass-through, levels in dB within floor and ceilings, the clip flags
// and maxima with their reset switches, reset, tail and channel rules.
#include "Orvik/Audio/DSP/Filters/PeakMeter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Orvik::Audio::DSP;
using Orvik::Audio::DSP::Filters::CPeakMeter;
using OrvikTest::Values;

namespace {

// Attack 0, hold 0, release 100 ms, peak hold 500 ms, fall 20 dB/s, switches as given.
CParamsValues Settings(float clipReset = 0.0f, float maxReset = 0.0f) {
    return Values({0.0f, 0.0f, 100.0f, 500.0f, 20.0f, clipReset, maxReset});
}

class PeakMeterTest : public ::testing::Test {
protected:
    void SetUp() override { OrvikTest::Prepare(meter, 1000.0, Settings()); }

    // Runs both channels and returns the outputs after an update.
    void Run(const std::vector<float>& left, const std::vector<float>& right) {
        passed = OrvikTest::ProcessBlock(meter, {left, right}, 2);
        meter.UpdateOutputs();
    }
    float Output(int channel, int index) const {
        return meter.GetOutputParamsValues().GetValue(channel * CPeakMeter::kOutputsPerChannel + index);
    }

    CPeakMeter meter;
    OrvikTest::Channels passed;
};

} // namespace

TEST_F(PeakMeterTest, ReadsTheFloorInSilence) {
    Run(std::vector<float>(100, 0.0f), std::vector<float>(100, 0.0f));
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(Output(c, 0), CPeakMeter::kLevelFloor);
        EXPECT_EQ(Output(c, 1), CPeakMeter::kLevelFloor);
        EXPECT_EQ(Output(c, 2), CPeakMeter::kLevelFloor);
        EXPECT_EQ(Output(c, 3), 0.0f);
    }
}

TEST_F(PeakMeterTest, PassesItsAudioAndMeasuresEachChannel) {
    const std::vector<float> left = OrvikTest::Sine(50.0, 1000.0, 200, 0.5f);
    const std::vector<float> right(200, -0.1f);
    Run(left, right);
    EXPECT_EQ(passed[0], left);
    EXPECT_EQ(passed[1], right);
    EXPECT_NEAR(Output(0, 2), 20.0f * std::log10(0.5f), 1e-3f);
    EXPECT_NEAR(Output(1, 0), -20.0f, 1e-4f);
    EXPECT_NEAR(Output(1, 1), -20.0f, 1e-4f);
    EXPECT_NEAR(Output(1, 2), -20.0f, 1e-4f);
}

TEST_F(PeakMeterTest, LevelsStayWithinTheirCeilingsAndClipsAreFlaggedAboveOne) {
    Run(std::vector<float>(10, 1.0f), std::vector<float>(10, 2.0f));
    EXPECT_EQ(Output(0, 3), 0.0f); // exactly full scale is no clip
    EXPECT_EQ(Output(1, 3), 1.0f);
    EXPECT_EQ(Output(1, 0), CPeakMeter::kLevelCeiling);
    EXPECT_EQ(Output(1, 1), CPeakMeter::kLevelCeiling);
    EXPECT_NEAR(Output(1, 2), 20.0f * std::log10(2.0f), 1e-4f);
    // The held peak falls at its rate after the hold (counted from the block's second sample,
    // where the level stopped rising); the maximum stays.
    Run(std::vector<float>(1000, 0.0f), std::vector<float>(1000, 0.0f));
    EXPECT_NEAR(Output(0, 1), -20.0f * 509.0f / 1000.0f, 0.01f); // 509 samples at 20 dB/s
    EXPECT_EQ(Output(0, 0), CPeakMeter::kLevelFloor);
    EXPECT_NEAR(Output(1, 2), 20.0f * std::log10(2.0f), 1e-4f);
}

TEST_F(PeakMeterTest, EveryEdgeOfTheClipSwitchClearsTheClipFlags) {
    const auto clip = [&] { Run({1.5f}, {1.5f}); };
    clip();
    meter.UpdateParams(Settings(1.0f));
    meter.UpdateOutputs();
    EXPECT_EQ(Output(0, 3), 0.0f);
    clip();
    meter.UpdateParams(Settings(1.0f)); // still on: no edge
    meter.UpdateOutputs();
    EXPECT_EQ(Output(0, 3), 1.0f);
    meter.UpdateParams(Settings(0.0f)); // switched off: cleared again
    meter.UpdateOutputs();
    EXPECT_EQ(Output(0, 3), 0.0f);
    EXPECT_EQ(Output(1, 3), 0.0f);
}

TEST_F(PeakMeterTest, EveryEdgeOfTheMaxSwitchClearsTheMaxima) {
    Run({0.5f}, {0.25f});
    meter.UpdateParams(Settings(0.0f, 1.0f));
    meter.UpdateOutputs();
    EXPECT_EQ(Output(0, 2), CPeakMeter::kLevelFloor);
    EXPECT_EQ(Output(1, 2), CPeakMeter::kLevelFloor);
    Run({0.5f}, {0.25f});
    meter.UpdateParams(Settings(0.0f, 0.0f));
    meter.UpdateOutputs();
    EXPECT_EQ(Output(0, 2), CPeakMeter::kLevelFloor);
}

TEST_F(PeakMeterTest, ResetClearsTheLevelsButKeepsMaximaAndClips) {
    Run({1.5f}, {0.5f});
    bool reset = false;
    meter.SetSamplingRate(1000.0, reset);
    EXPECT_EQ(Output(0, 0), CPeakMeter::kLevelFloor);
    EXPECT_EQ(Output(0, 1), CPeakMeter::kLevelFloor);
    EXPECT_EQ(Output(0, 3), 1.0f);
    EXPECT_NEAR(Output(1, 2), 20.0f * std::log10(0.5f), 1e-4f);
}

TEST_F(PeakMeterTest, LeavesBlocksWithTooFewStreamsAlone) {
    const auto output = OrvikTest::ProcessBlock(meter, {std::vector<float>(4, 0.9f)}, 2, nullptr, 7.0f);
    EXPECT_EQ(output[1], std::vector<float>(4, 7.0f));
    const auto oneOutput =
        OrvikTest::ProcessBlock(meter, {std::vector<float>(4, 0.9f), std::vector<float>(4, 0.9f)}, 1, nullptr, 7.0f);
    EXPECT_EQ(oneOutput[0], std::vector<float>(4, 7.0f));
    meter.UpdateOutputs();
    EXPECT_EQ(Output(0, 0), CPeakMeter::kLevelFloor);
}

TEST_F(PeakMeterTest, ItsTailCoversBothFallsUpToTenSeconds) {
    // At 1 kHz: the level falls 20 dB per 100 samples, over 70 dB -> 350; the held peak holds
    // 500 samples and falls 20 dB per second (about 1000 samples), over 60 dB -> about 3500.
    EXPECT_NEAR(meter.GetTailSize(), 3500, 5);
    meter.UpdateParams(Values({0.0f, 0.0f, 100000.0f, 0.0f, 20.0f, 0.0f, 0.0f}));
    EXPECT_EQ(meter.GetTailSize(), 10000);
}

TEST_F(PeakMeterTest, DescribesItselfAndClones) {
    EXPECT_STREQ(meter.GetProductInfo().GetName(), "Peak Meter");
    EXPECT_STREQ(meter.GetProductInfo().GetVersion(), "1.0");
    EXPECT_STREQ(meter.GetProductInfo().GetComment(), "Peak Level Meter");
    EXPECT_EQ(meter.GetInputParamsInfo().GetCount(), 7);
    EXPECT_EQ(meter.GetOutputParamsInfo().GetCount(), 8);
    EXPECT_EQ(meter.GetProcessInfo().GetInputsInfo().GetCount(), 2);
    EXPECT_EQ(meter.GetProcessInfo().GetOutputsInfo().GetCount(), 2);
    Run({0.5f, 1.5f}, {0.25f, 0.0f});
    const std::unique_ptr<IFilter> clone(meter.Clone());
    clone->UpdateOutputs();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(clone->GetOutputParamsValues().GetValue(i), meter.GetOutputParamsValues().GetValue(i)) << i;
}
