// The streaming thread of the host's graph allocates nothing once warm: blocks go from the source
// through the plug-in module (the real analyzer core, its twelve curves published every output
// update) into the sink without a call to operator new, at every precision of the analysis.
#include "GraphSession.h"
#include "SampleLayout.h"

#include "HostFoldersTest.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kStreamRate = 44100;
constexpr int kStreamingBlockFrames = 256;

class StreamingAllocationTest : public HostTest::CHostFoldersTest {
protected:
};

// Interleaved float stereo: a tone over a slow sweep on the left, another tone on the right, so
// that every bin and every curve keeps changing from one update to the next.
std::vector<float> MakeSignal(int frames) {
    std::vector<float> samples(static_cast<std::size_t>(2 * frames));
    for (int j = 0; j < frames; ++j) {
        const double t = static_cast<double>(j) / kStreamRate;
        const double sweep = 2.0 * std::numbers::pi * (100.0 + 2000.0 * t) * t;
        samples[static_cast<std::size_t>(2 * j)] =
            static_cast<float>(0.4 * std::sin(2.0 * std::numbers::pi * 1000.0 * t) + 0.2 * std::sin(sweep));
        samples[static_cast<std::size_t>(2 * j + 1)] =
            static_cast<float>(0.3 * std::sin(2.0 * std::numbers::pi * 3000.0 * t));
    }
    return samples;
}

TEST_F(StreamingAllocationTest, TheStreamingThreadAllocatesNothingOnceWarmAtEveryPrecision) {
    SondrelHost::CPluginModule module;
    std::string error;
    ASSERT_TRUE(module.Load(SONDREL_TEST_MODULE, error)) << error;
    ASSERT_EQ(module.Register(), S_OK);
    // Two seconds to warm up (every curve published at its size, the first frames of the largest
    // transform done), then one second counted; whole blocks.
    constexpr int kWarmFrames = 344 * kStreamingBlockFrames;
    constexpr int kCountedFrames = 172 * kStreamingBlockFrames;
    const std::vector<float> signal = MakeSignal(kWarmFrames + kCountedFrames);
    const auto* bytes = reinterpret_cast<const BYTE*>(signal.data());
    const WAVEFORMATEX format = SondrelHost::MakeWaveFormat(SondrelHost::ESampleFormat::Float32, 2, kStreamRate);

    for (int precision = 1; precision <= 10; ++precision) {
        SCOPED_TRACE("Precision " + std::to_string(precision));
        SondrelHost::CGraphSession session(nullptr);
        ASSERT_TRUE(session.CreateFilter(module, error)) << error;
        ASSERT_TRUE(session.SetParam("Precision", precision, error)) << error;
        ASSERT_TRUE(session.SetParam("Speed", 200.0, error)) << error; // the most frames in flight
        ASSERT_TRUE(session.Connect(format, kStreamingBlockFrames, error)) << error;
        ASSERT_TRUE(session.Start(error)) << error;

        int position = 0;
        const auto deliver = [&](int end) {
            for (; position < end; position += kStreamingBlockFrames)
                if (!session.Deliver(bytes + position * format.nBlockAlign, kStreamingBlockFrames, error))
                    return false;
            return true;
        };
        ASSERT_TRUE(deliver(kWarmFrames)) << error;
        const OrvikTest::CThreadAllocationCounter allocations;
        const bool delivered = deliver(kWarmFrames + kCountedFrames);
        const long long count = allocations.Count();
        ASSERT_TRUE(delivered) << error;
        EXPECT_EQ(count, 0);
        // The curves were published while counting: the editor side reads them.
        EXPECT_EQ(session.ReadCurves(error).size(), 12u) << error;
    }
}

} // namespace
