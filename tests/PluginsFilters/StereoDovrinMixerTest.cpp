// Tests of the multiband mixer product: its chain of parameters, outputs and curves, the master
// stage, the "Analysis" switch and copies.
#include "PluginsFilters/StereoDovrinMixer.h"

#include "Orvik/Audio/DSP/Filters/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace PluginsFilters {
namespace {

using Orvik::Audio::DSP::CParamsValues;
using OrvikTest::Channels;
using OrvikTest::ProcessBlock;

// The tests pass this rate both to Prepare and to the sine generator, so measured frequencies
// match the filter's.
constexpr double kDovrinMixerRate = 44100.0;
// One parameter precedes the bands and each band has nine, so the master's parameters start right
// after the last band's. A change in either count moves every index below.
constexpr int kCoreParams = 1 + CDovrinMixerCore::kMaxBands * 9;
constexpr int kMasterGain = kCoreParams;
constexpr int kMasterSpread = kCoreParams + 1;
constexpr int kMasterResetMax = kCoreParams + 2;
constexpr int kAnalysis = kCoreParams + 3;
// Six meter outputs per band; the master's six follow them.
constexpr int kCoreOutputs = CDovrinMixerCore::kMaxBands * 6;

// Starts from every parameter's own default, so that a test changes only the values it is about
// and the count always fits the filter.
CParamsValues DovrinMixerDefaults(const Orvik::Audio::DSP::IFilter& filter) {
    const auto& info = filter.GetInputParamsInfo();
    CParamsValues values(info.GetCount());
    for (int i = 0; i < info.GetCount(); ++i)
        values.SetValue(i, info.GetAt(i)->GetDefault());
    return values;
}

TEST(StereoDovrinMixer, ChainsTheCoreTheMasterAndTheAnalyzer) {
    const CStereoDovrinMixer mixer;
    EXPECT_STREQ(mixer.GetProductInfo().GetName(), "Dovrin Mixer");
    EXPECT_STREQ(mixer.GetProductInfo().GetVersion(), "1.0");
    EXPECT_STREQ(mixer.GetProductInfo().GetComment(), "Spectrum Shaper");
    const auto& params = mixer.GetInputParamsInfo();
    ASSERT_EQ(params.GetCount(), kCoreParams + 4);
    // The names on both sides of the seam between core and master are checked, so a shift of the
    // layout by one parameter shows up here.
    EXPECT_STREQ(params.GetAt(kCoreParams - 1)->GetName(), "Band 5 Order");
    EXPECT_STREQ(params.GetAt(kMasterGain)->GetName(), "Gain");
    EXPECT_EQ(params.GetAt(kMasterGain)->GetMin(), -60.0f);
    const auto& spread = *params.GetAt(kMasterSpread);
    EXPECT_STREQ(spread.GetName(), "Spread");
    EXPECT_EQ(spread.GetMin(), -100.0f);
    EXPECT_EQ(spread.GetMax(), 0.0f);
    EXPECT_STREQ(spread.GetUnit(), "%");
    char* text = nullptr;
    // ValueToText hands back a new array that the caller must release with delete[]; the pointer
    // is then used again for the next text.
    spread.GetValueToText().ValueToText(-12.5f, &text);
    EXPECT_STREQ(text, "-12.50");
    delete[] text;
    EXPECT_STREQ(params.GetAt(kMasterResetMax)->GetName(), "Reset Max");
    const auto& analysis = *params.GetAt(kAnalysis);
    EXPECT_STREQ(analysis.GetName(), "Analysis");
    EXPECT_EQ(analysis.GetType(), 0);
    EXPECT_EQ(analysis.GetDefault(), 1.0f);
    analysis.GetValueToText().ValueToText(0.0f, &text);
    EXPECT_STREQ(text, "Off");
    delete[] text;

    const auto& outputs = mixer.GetOutputParamsInfo();
    ASSERT_EQ(outputs.GetCount(), kCoreOutputs + 6);
    EXPECT_STREQ(outputs.GetAt(kCoreOutputs - 1)->GetName(), "Band 5 Max Peak(R)");
    EXPECT_STREQ(outputs.GetAt(kCoreOutputs)->GetName(), "Peak(L)");
    EXPECT_STREQ(outputs.GetAt(kCoreOutputs + 5)->GetName(), "Max Peak(R)");
    // The core's curves are counted at run time, so the test fixes only the two that the rest of
    // the chain adds.
    const int coreCurves = mixer.GetCore().GetOutputCurves().GetCount();
    EXPECT_EQ(mixer.GetOutputCurves().GetCount(), coreCurves + 2);
    // The stages run one after another, so their tails add up.
    EXPECT_EQ(mixer.GetTailSize(),
              mixer.GetCore().GetTailSize() + mixer.GetMaster().GetTailSize() + mixer.GetAnalyzer().GetTailSize());
}

// At -100 percent only the mid signal, (L + R) / 2, is left, and both outputs carry it.
TEST(StereoDovrinMixer, MasterSpreadAtMinus100GivesMono) {
    CStereoDovrinMixer mixer;
    CParamsValues values = DovrinMixerDefaults(mixer);
    values.SetValue(kMasterSpread, -100.0f);
    OrvikTest::Prepare(mixer, kDovrinMixerRate, values);
    const auto left = OrvikTest::Sine(1000.0, kDovrinMixerRate, 8820, 0.8f);
    const auto right = OrvikTest::Noise(8820, 0.1f);
    const Channels out = ProcessBlock(mixer, {left, right}, 2);
    // The comparison is exact: both sides must come from the same arithmetic, not merely sound
    // alike.
    for (std::size_t n = 0; n < left.size(); ++n)
        ASSERT_EQ(out[0][n], out[1][n]) << n;
    // The sine is on the left input only, so its share of the mid signal is 0.8 / 2 = 0.4; the
    // weak noise from the right stays within the tolerance.
    EXPECT_NEAR(OrvikTest::SineAmplitude(out[0], 1000.0, kDovrinMixerRate, 4410), 0.4, 0.01);
}

TEST(StereoDovrinMixer, MasterGainAndBandGainsShapeTheOutput) {
    CStereoDovrinMixer mixer;
    CParamsValues values = DovrinMixerDefaults(mixer);
    // -6.0206 dB halves the amplitude. The master and the band each do so, which leaves a quarter:
    // 0.8 becomes 0.2, or -12.04 dB.
    values.SetValue(kMasterGain, -6.0206f);
    values.SetValue(mixer.GetCore().BandParamIndex(1, 3), -6.0206f); // band 2 "Gain": 150 Hz to 1 kHz
    OrvikTest::Prepare(mixer, kDovrinMixerRate, values);
    // 400 Hz lies well inside band 2, so that band's gain decides the level.
    const auto sine = OrvikTest::Sine(400.0, kDovrinMixerRate, 8820, 0.8f);
    const Channels out = ProcessBlock(mixer, {sine, sine}, 2);
    EXPECT_NEAR(20.0 * std::log10(OrvikTest::SineAmplitude(out[1], 400.0, kDovrinMixerRate, 4410) / 0.8), -12.04, 0.5);
}

// Two mixers that differ only in the "Analysis" value get the same noise; their audio must match
// while their analyzers do not.
TEST(StereoDovrinMixer, AnalysisOffFadesTheAnalyzerOutWithoutTouchingTheAudio) {
    CStereoDovrinMixer on;
    CStereoDovrinMixer off;
    CParamsValues values = DovrinMixerDefaults(on);
    OrvikTest::Prepare(on, kDovrinMixerRate, values);
    values.SetValue(kAnalysis, 0.0f);
    OrvikTest::Prepare(off, kDovrinMixerRate, values);
    // Item 2 is the analyzer, after the core and the master. The reference stays bound to the
    // mixer, so the checks after the blocks read the switch's new state.
    const auto& analyzerSwitch = *off.GetItem(2).bypassManager;
    // The switch already counts as inactive here, although its fade only runs with the first
    // block.
    EXPECT_FALSE(analyzerSwitch.IsActive());
    const auto noise = OrvikTest::Noise(4410, 0.5f);
    for (int block = 0; block < 2; ++block) {
        const Channels a = ProcessBlock(on, {noise, noise}, 2);
        const Channels b = ProcessBlock(off, {noise, noise}, 2);
        // The first block contains the fade, so an exact match there shows that the fade never
        // reaches the audio path.
        EXPECT_EQ(a, b) << block;
    }
    // The switch took effect after the first block; since then the analyzer hears only silence.
    EXPECT_FALSE(analyzerSwitch.IsFading());
    // One block of 4410 samples has been silent: the first still carried the fading signal and
    // does not count.
    EXPECT_EQ(off.GetAnalyzer().GetSilenceCounter(), 4410);
    EXPECT_EQ(on.GetAnalyzer().GetSilenceCounter(), 0);
    EXPECT_TRUE(on.GetItem(2).bypassManager->IsActive());
}

// The clone is taken between two blocks, and source and clone then process the same second block.
// Equal output needs the settings and the filter state to be copied, since the clone is never
// prepared.
TEST(StereoDovrinMixer, CloneKeepsTheCoreWithFreshMasterMeters) {
    auto source = std::make_unique<CStereoDovrinMixer>();
    CParamsValues values = DovrinMixerDefaults(*source);
    values.SetValue(kMasterGain, -20.0f);
    values.SetValue(source->GetCore().BandParamIndex(0, 3), 6.0f);
    OrvikTest::Prepare(*source, kDovrinMixerRate, values);
    // 100 Hz falls into band 1, whose gain of 6 dB raises 0.9 to about 1.8, or +5.1 dB. That is
    // above the peak meter's ceiling of 0 dB.
    const auto loud = OrvikTest::Sine(100.0, kDovrinMixerRate, 4410, 0.9f);
    ProcessBlock(*source, {loud, loud}, 2);
    // The output values are refreshed here, not by processing, so this call must come before they
    // are read.
    source->UpdateOutputs();
    EXPECT_EQ(source->GetOutputParamsValues().GetValue(0), 0.0f); // band 1 above full scale: clamped
    EXPECT_GT(source->GetOutputParamsValues().GetValue(2), 2.0f); // its maximum is not
    // The master takes 20 dB off 1.8, which leaves about 0.18, or -15 dB.
    EXPECT_GT(source->GetOutputParamsValues().GetValue(kCoreOutputs), -20.0f);

    std::unique_ptr<Orvik::Audio::DSP::IFilter> clone(source->Clone());
    // The reference output has to be computed before the source is destroyed.
    const Channels expected = ProcessBlock(*source, {loud, loud}, 2);
    source.reset(); // the clone must not lean on its source
    const Channels out = ProcessBlock(*clone, {loud, loud}, 2);
    EXPECT_EQ(out, expected); // the master's settings carried over
    clone->UpdateOutputs();
    const auto& outputs = clone->GetOutputParamsValues();
    EXPECT_GT(outputs.GetValue(0), -1.0f); // the band meters went on
    for (int i = 0; i < clone->GetOutputCurves().GetCount(); ++i)
        EXPECT_TRUE(std::isfinite(clone->GetOutputCurves().GetValue(i).GetValue(500.0f))) << i;
}

TEST(StereoDovrinMixer, ACloneStartsItsMasterMetersFromSilence) {
    CStereoDovrinMixer source;
    OrvikTest::Prepare(source, kDovrinMixerRate, DovrinMixerDefaults(source));
    const auto loud = OrvikTest::Sine(300.0, kDovrinMixerRate, 4410, 0.9f);
    ProcessBlock(source, {loud, loud}, 2);
    std::unique_ptr<Orvik::Audio::DSP::IFilter> clone(source.Clone());
    // No block is processed on the clone first, so the meters show exactly what the copy brought
    // along.
    clone->UpdateOutputs();
    // The master's peaks are zero, and zero has no value in decibels, so all six outputs rest on
    // the floor of -60 dB.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(clone->GetOutputParamsValues().GetValue(kCoreOutputs + i), -60.0f) << i;
    const auto* mixer = dynamic_cast<const CStereoDovrinMixer*>(clone.get());
    ASSERT_NE(mixer, nullptr);
    // GetMaxPeak is linear, so silence reads 0 here while the output parameter reads -60.
    EXPECT_EQ(mixer->GetMaster().GetMaxPeak(0), 0.0f);
    // 300 Hz lies in band 2, index 1, so that band has met the loud sine.
    EXPECT_GT(mixer->GetCore().GetBand(1).GetMaxPeak(0), 0.1f); // the core's meters are kept
}

} // namespace
} // namespace PluginsFilters
