// Tests of the multiband splitter over plain band filters: its flattened layout, what it takes
// from its band filters, and a band filter that writes more channels than it reads.
#include "Orvik/Audio/DSP/MultibandFromFilterBase.h"

#include "FakeCoreFilter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Orvik::Audio::DSP::CMultibandSplitter;
using Orvik::Audio::DSP::SMultibandLayout;
using Orvik::Audio::DSP::TMultibandFromFilterBase;
using OrvikTest::CFakeCore;
using OrvikTest::CInterleavedBlock;

// A band filter of one input and two outputs.
class CWideningCore : public CFakeCore {
public:
    CWideningCore() : CFakeCore(1, 2) {}
};

// The band filter type is a parameter, so one wrapper serves both the plain fake filter and the
// widening one.
template <class T> class TTestSplitter : public TMultibandFromFilterBase<T> {
public:
    explicit TTestSplitter(const SMultibandLayout& layout) : TMultibandFromFilterBase<T>(layout) {}
    TTestSplitter(const TTestSplitter&) = default;
    // Goes through the copy constructor and returns a raw pointer, so the caller has to take over
    // the new object.
    Orvik::Audio::DSP::IFilter* Clone() const override { return new TTestSplitter(*this); }
};

SMultibandLayout Layout(int bands) {
    SMultibandLayout layout;
    layout.maxBands = bands;
    layout.maxOrder = 6;
    // Both layouts built in these tests, with 3 and 2 bands, have room for this default.
    layout.defaultBands = 2.0f;
    return layout;
}

TEST(MultibandSplitter, FlattensSwitchesBandParametersAndCrossoverPerBand) {
    const TTestSplitter<CFakeCore> splitter(Layout(3));
    const auto& params = splitter.GetInputParamsInfo();
    // One band count, then for each of the 3 bands 2 parameters of the band filter and 5 of the
    // splitter (bypass, mute, solo, crossover, order): 1 + 3 * 7 = 22.
    ASSERT_EQ(params.GetCount(), 1 + 3 * (2 + 5));
    // Within a band the switches come first, then the band filter's own Gain and Mode, then the
    // crossover pair. The ninth name, at index 8, shows that the next band starts 7 places after
    // the first.
    const char* const kNames[] = {"Bands",       "Band 1 Bypass",    "Band 1 Mute",  "Band 1 Solo",  "Band 1 Gain",
                                  "Band 1 Mode", "Band 1 Crossover", "Band 1 Order", "Band 2 Bypass"};
    for (int i = 0; i < 9; ++i)
        EXPECT_STREQ(params.GetAt(i)->GetName(), kNames[i]) << i;
    EXPECT_EQ(params.GetAt(0)->GetMax(), 3.0f);
    EXPECT_EQ(params.GetAt(0)->GetDefault(), 2.0f);
    EXPECT_EQ(params.GetAt(5)->GetMax(), 3.0f); // the band filter's own range
    EXPECT_EQ(params.GetAt(7)->GetMax(), 6.0f);
    // Band indices count from 0, so this is the band named "Band 3": 1 for the band count, 2 * 7
    // for the bands before it, and 2 for the place of Solo after Bypass and Mute.
    EXPECT_EQ(splitter.BandParamIndex(2, CMultibandSplitter::kSolo), 17);
    // Order is the last of a band's 7 parameters: 1 + 2 * 7 + 6 = 21, the final index of the 22.
    EXPECT_EQ(splitter.CrossoverOrderIndex(2), 21);
    EXPECT_EQ(splitter.GetBandResponsesCount(), 3);
    EXPECT_TRUE(splitter.IsUsable());
}

TEST(MultibandSplitter, AnswersWithItsBandFiltersTailsLatenciesAndDescriptions) {
    TTestSplitter<CFakeCore> splitter(Layout(3));
    splitter.GetBand(1).SetTailSize(900);
    splitter.GetBand(2).SetTailSize(300);
    splitter.GetBand(2).SetLatency(12);
    // The longest tail wins. It belongs to the middle band, so neither the sum of 1200 nor the
    // last band's 300 would pass.
    EXPECT_EQ(splitter.GetTailSize(), 900);
    EXPECT_EQ(splitter.GetLatency(), 12);
    EXPECT_STREQ(splitter.GetProductInfo().GetName(), "Fake");
    // Compares addresses: the splitter hands out the process info object of its first band itself,
    // not a copy.
    EXPECT_EQ(&splitter.GetProcessInfo(), &splitter.GetBand(0).GetProcessInfo());
    EXPECT_EQ(splitter.GetOutputCurvesDirtyFlags().GetCount(), 0);
    EXPECT_EQ(splitter.GetLegacyPresets().GetCount(), 0);
}

TEST(MultibandSplitter, HandsEveryBandItsSliceOfTheParameters) {
    TTestSplitter<CFakeCore> splitter(Layout(3));
    bool reset = true;
    splitter.SetSamplingRate(44100.0, reset);
    Orvik::Audio::DSP::CParamsValues values(splitter.GetInputParamsInfo().GetCount());
    for (int band = 0; band < 3; ++band) {
        // The first filter parameter sits at 1 + 7 * band + 3, that is at 4, 11 and 18. Each band
        // gets a different gain (1.5, 2.5, 3.5), so a slice taken at the wrong offset would show.
        values.SetValue(splitter.BandParamIndex(band, CMultibandSplitter::kFirstFilterParam), 1.5f + band);
        values.SetValue(splitter.BandParamIndex(band, CMultibandSplitter::kFirstFilterParam + 1), 1.0f * band);
    }
    splitter.UpdateParams(values);
    for (int band = 0; band < 3; ++band) {
        // Exact comparison works because these values have exact float representations and are
        // expected to arrive unchanged.
        EXPECT_EQ(splitter.GetBand(band).gain, 1.5f + band) << band;
        EXPECT_EQ(splitter.GetBand(band).mode, 1.0f * band) << band;
    }
}

TEST(MultibandSplitter, BandFilterWritingMoreChannelsThanItReadsSilencesTheBlock) {
    TTestSplitter<CWideningCore> splitter(Layout(2));
    // One input against two outputs per band filter makes the splitter unusable, yet it can still
    // be called; the rest of the test checks what it then writes.
    EXPECT_FALSE(splitter.IsUsable());
    bool reset = true;
    splitter.SetSamplingRate(44100.0, reset);
    CInterleavedBlock in(1, 16, 1.0f);
    // Filled with 5 beforehand, so a zero read later must have been written by the call.
    CInterleavedBlock out(2, 16, 5.0f);
    Orvik::Audio::DSP::CProcessData data;
    // The process data holds only pointers to the streams, so both blocks have to outlive it.
    data.inputs = &in.Streams();
    data.outputs = &out.Streams();
    data.samplesCount = 16;
    splitter.Process(data);
    EXPECT_EQ(out.At(0, 3), 0.0f);
    EXPECT_EQ(out.At(1, 3), 0.0f);
    // Refilled so that the zeros left by Process can't satisfy the check after the next call.
    out.Fill(5.0f);
    data.inputs = nullptr;
    // Returns false, but still has to overwrite the output with silence, even though there is no
    // input to read.
    EXPECT_FALSE(splitter.ProcessEmptyInput(data));
    EXPECT_EQ(out.At(1, 7), 0.0f);
}

} // namespace
