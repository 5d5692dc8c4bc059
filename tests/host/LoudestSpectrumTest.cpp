// Tests of the loudest spectrum the host keeps over the input: it reads the plug-in's curves at
// every publication on the host's side, and the streaming calls, which now also fire its
// listener, allocate no more than without it (the plug-in's own publication of its curves
// allocates on the streaming path today, so the count is compared rather than required to be 0);
// and its report equals the one of every publication's curve read point by point on the grid.
#include "LoudestSpectrum.h"

#include "GraphSession.h"
#include "SampleLayout.h"
#include "SignalSource.h"

#include "HostFoldersTest.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int kToneRate = 32000;
constexpr int kBlockFrames = 640; // one publication per block at the default 50 per second

class LoudestSpectrumTest : public HostTest::CHostFoldersTest {
protected:
    // Streams `blocks` blocks of a 1 kHz tone at -6 dB, then `silentBlocks` of silence; returns
    // the allocations the deliveries after the first block made on this, the streaming, thread
    // (the model's and the timers' threads allocate meanwhile, as many times as the machine's
    // load lets them run).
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
            const OrvikTest::CThreadAllocationCounter counter;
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

// The loudest levels the slow way: every publication's curve through its own value, at every
// point of the grid.
class CLoudestReadPointByPoint {
public:
    CLoudestReadPointByPoint(Orvik::Audio::Plugin::ICurveFactories& factories, const char* name)
        : m_grid(SondrelHost::MakeAlignedCurveGrid(kLowHz, kHighHz, kStepHz, -std::numeric_limits<float>::infinity())) {
        for (int i = 0; i < factories.GetCount(); ++i) {
            if (std::string(factories.GetAt(i)->GetInfo().GetName()) == name)
                m_factory = factories.GetAt(i);
        }
    }
    void Collect() {
        const std::unique_ptr<const Orvik::Math::IFunction> curve(m_factory->CreateValue());
        for (std::size_t i = 0; i < m_grid.levels.size(); ++i) {
            const float level = curve->GetValue(static_cast<float>(m_grid.FrequencyAt(i)));
            if (level > m_grid.levels[i])
                m_grid.levels[i] = level;
        }
    }
    const SondrelHost::SSampledCurve& GetLoudest() const { return m_grid; }

    // A grid of a quarter of the bins at the default precision (an eighth at the one above).
    static constexpr double kLowHz = 10.0;
    static constexpr double kHighHz = 16000.0;
    static constexpr double kStepHz = 62.5 / 8;

private:
    Orvik::DataModel::TIConstCaptureObjectFactory<const Orvik::Math::IFunction&,
                                                  Orvik::DataModel::Objects::IConstCurveInfo>* m_factory = nullptr;
    SondrelHost::SSampledCurve m_grid;
};

TEST_F(LoudestSpectrumTest, ReportsThePeaksOfEveryCurveReadPointByPoint) {
    struct SCase {
        const char* name;
        std::vector<SondrelHost::STone> tones;
        int toneBlocks;
        int silentBlocks;
        double precisionHalfWay; // 0: the default throughout
        // How far the peaks may lie from the reference's. Steady tones read the same. Where the
        // curve changes, the spline over the loudest samples may differ from the loudest of the
        // splines between two bins, never at a bin: the start and the end of a tone move a peak
        // by a small part of a bin.
        double frequencyToleranceHz;
        double levelToleranceDb;
    };
    const SCase cases[] = {
        {"steady tones", {{1000.0, -6.0}, {5000.0, -20.0}, {9876.5, -40.0}}, 30, 0, 0.0, 1e-3, 1e-3},
        {"a finer analysis half-way", {{1234.5, -10.0}, {7000.0, -30.0}}, 30, 0, 6.0, 1e-3, 1e-3},
        {"a tone, then silence", {{1000.0, -6.0}}, 15, 15, 0.0, 0.05, 0.01},
    };
    const char* const name = "Instant Spectrum(1)";
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        SondrelHost::CGraphSession session(nullptr);
        Orvik::Audio::Plugin::ICurveFactories* factories = nullptr;
        Open(session, factories);
        if (HasFatalFailure())
            return;
        SondrelHost::CLoudestSpectrum loudest(*factories, {name}, CLoudestReadPointByPoint::kLowHz,
                                              CLoudestReadPointByPoint::kHighHz, CLoudestReadPointByPoint::kStepHz);
        CLoudestReadPointByPoint reference(*factories, name);
        SondrelHost::CSignalGenerator signal(kToneRate, test.tones, -999.0);
        std::vector<float> samples(2 * kBlockFrames);
        const int blocks = test.toneBlocks + test.silentBlocks;
        std::string error;
        for (int block = 0; block < blocks; ++block) {
            if (block == blocks / 2 && test.precisionHalfWay > 0.0) {
                ASSERT_TRUE(session.SetParam("Precision", test.precisionHalfWay, error)) << error;
            }
            signal.Generate(samples.data(), kBlockFrames);
            if (block >= test.toneBlocks)
                std::fill(samples.begin(), samples.end(), 0.0f);
            ASSERT_TRUE(session.Deliver(reinterpret_cast<const BYTE*>(samples.data()), kBlockFrames, error)) << error;
            loudest.Collect(true);
            reference.Collect();
        }
        const double neighbourhoodHz = 3 * 62.5;
        const std::vector<SondrelHost::SPeak> expected =
            SondrelHost::FindPeaks(reference.GetLoudest(), 5, neighbourhoodHz);
        const std::vector<SondrelHost::SPeak> peaks = SondrelHost::FindPeaks(loudest.GetLoudest(0), 5, neighbourhoodHz);
        ASSERT_EQ(peaks.size(), expected.size());
        ASSERT_GE(peaks.size(), test.tones.size());
        for (std::size_t i = 0; i < peaks.size(); ++i) {
            EXPECT_NEAR(peaks[i].frequency, expected[i].frequency, test.frequencyToleranceHz) << "peak " << i;
            EXPECT_NEAR(peaks[i].levelDb, expected[i].levelDb, test.levelToleranceDb) << "peak " << i;
        }
        // At the bins (the multiples of 62.5 Hz are bins of both analyses) the levels are the
        // loudest of every publication's, whatever the input.
        const SondrelHost::SSampledCurve levels = loudest.GetLoudest(0);
        const SondrelHost::SSampledCurve& referenceLevels = reference.GetLoudest();
        ASSERT_EQ(levels.levels.size(), referenceLevels.levels.size());
        int bins = 0;
        for (std::size_t i = 0; i < levels.levels.size(); ++i) {
            if (std::fmod(levels.FrequencyAt(i), 62.5) != 0.0)
                continue;
            ++bins;
            EXPECT_NEAR(levels.levels[i], referenceLevels.levels[i], 1e-4) << levels.FrequencyAt(i) << " Hz";
        }
        EXPECT_EQ(bins, 256);
    }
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
