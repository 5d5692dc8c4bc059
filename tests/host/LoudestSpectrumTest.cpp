// Tests of the loudest spectrum the host keeps over the input: it reads the plug-in's curves at
// every publication on the host's side, and the streaming calls, which now also fire its
// listener, allocate no more than without it (the plug-in's own publication of its curves
// allocates on the streaming path today, so the count is compared rather than required to be 0).
#include "LoudestSpectrum.h"

#include "GraphSession.h"
#include "SampleLayout.h"
#include "SignalSource.h"

#include "Support/AllocationCounter.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kToneRate = 32000;
constexpr int kBlockFrames = 640; // one publication per block at the default 50 per second

class LoudestSpectrumTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ORVIK_APPDATA_DIR", m_folder.Path().c_str(), 1);
        setenv("ORVIK_REGISTRY_DIR", m_folder.Path().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ORVIK_APPDATA_DIR");
        unsetenv("ORVIK_REGISTRY_DIR");
    }

    // Streams `blocks` blocks of a 1 kHz tone at -6 dB, then `silentBlocks` of silence; returns
    // the allocations made by the deliveries after the first block.
    long long Stream(SondrelHost::CGraphSession& session, SondrelHost::CLoudestSpectrum* loudest, int blocks,
                     int silentBlocks) {
        SondrelHost::CSignalGenerator tone(kToneRate, {{1000.0, -6.0}}, -999.0);
        std::vector<float> samples(2 * kBlockFrames);
        const std::vector<float> silence(2 * kBlockFrames);
        std::string error;
        long long allocations = 0;
        for (int block = 0; block < blocks + silentBlocks; ++block) {
            tone.Generate(samples.data(), kBlockFrames);
            const float* bytes = block < blocks ? samples.data() : silence.data();
            const OrvikTest::CAllocationCounter counter;
            EXPECT_TRUE(session.Deliver(reinterpret_cast<const BYTE*>(bytes), kBlockFrames, error)) << error;
            if (block > 0)
                allocations += counter.Count();
            if (loudest != nullptr)
                loudest->Collect();
        }
        return allocations;
    }

    // Loads and registers the module, then opens a session on a new filter and finds its curve
    // holders.
    void Open(SondrelHost::CGraphSession& session, Orvik::Audio::Plugin::ICurveFactories*& factories) {
        std::string error;
        if (!m_module.IsLoaded()) {
            ASSERT_TRUE(m_module.Load(SONDREL_TEST_MODULE, error)) << error;
            ASSERT_EQ(m_module.Register(), S_OK);
        }
        ASSERT_TRUE(session.CreateFilter(m_module, error)) << error;
        ASSERT_TRUE(session.Connect(SondrelHost::MakeWaveFormat(SondrelHost::ESampleFormat::Float32, 2, kToneRate),
                                    kBlockFrames, error))
            << error;
        ASSERT_TRUE(session.Start(error)) << error;
        factories = session.GetCurveFactories(error);
        ASSERT_NE(factories, nullptr) << error;
    }

    OrvikTest::CTemporaryFolder m_folder;
    SondrelHost::CPluginModule m_module;
};

TEST_F(LoudestSpectrumTest, KeepsTheLoudestOfEveryPublicationWithoutAllocatingOnTheStreamingPath) {
    long long withoutListener = 0;
    {
        SondrelHost::CGraphSession session(nullptr);
        Orvik::Audio::Plugin::ICurveFactories* factories = nullptr;
        Open(session, factories);
        if (HasFatalFailure())
            return;
        withoutListener = Stream(session, nullptr, 20, 20);
    }
    SondrelHost::CGraphSession session(nullptr);
    Orvik::Audio::Plugin::ICurveFactories* factories = nullptr;
    Open(session, factories);
    if (HasFatalFailure())
        return;
    SondrelHost::CLoudestSpectrum loudest(*factories, {"Instant Spectrum(1)", "Instant Spectrum(2)"}, 10.0, 16000.0,
                                          62.5 / 8);
    ASSERT_TRUE(loudest.IsComplete());
    // A tone, then silence long enough for the instant curve to fall to the floor.
    const long long withListener = Stream(session, &loudest, 20, 20);
    EXPECT_EQ(withListener, withoutListener);
    EXPECT_GE(loudest.GetPublicationsRead(), 35);
    for (std::size_t channel = 0; channel < 2; ++channel) {
        const std::vector<SondrelHost::SPeak> peaks = SondrelHost::FindPeaks(loudest.GetLoudest(channel), 1, 187.5);
        ASSERT_EQ(peaks.size(), 1u);
        EXPECT_NEAR(peaks[0].frequency, 1000.0, 0.1);
        EXPECT_NEAR(peaks[0].levelDb, -12.04, 0.05);
    }
    // The curve as it is now has fallen well below: only the loudest levels still show the tone.
    std::string error;
    const std::vector<SondrelHost::SNamedCurve> curves = session.ReadCurves(error);
    ASSERT_FALSE(curves.empty()) << error;
    EXPECT_LT(curves.front().curve(1000.0f), -12.04f - 20.0f);
}

TEST_F(LoudestSpectrumTest, ACurveTheFilterDoesNotHaveLeavesItIncomplete) {
    SondrelHost::CGraphSession session(nullptr);
    Orvik::Audio::Plugin::ICurveFactories* factories = nullptr;
    Open(session, factories);
    if (HasFatalFailure())
        return;
    const SondrelHost::CLoudestSpectrum loudest(*factories, {"Instant Spectrum(3)"}, 10.0, 16000.0, 1.0);
    EXPECT_FALSE(loudest.IsComplete());
}

} // namespace
