// Tests of the bypass manager: the direct, bypassed and cross-faded paths, fades and their
// reversal, filters without outputs, and a processing path that allocates nothing once warm.
#include "Orvik/Audio/DSP/FilterBypassManager.h"

#include "FakeCoreFilter.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace Orvik::Audio::DSP;
using OrvikTest::CFakeCore;
using OrvikTest::CInterleavedBlock;

namespace {

constexpr float kStep441 = 1.0f / 441.0f; // a 10 ms fade at 44.1 kHz

// A stereo core that doubles its input (so the output shows the fade position as output - 1 for
// an input of 1), behind a manager with a 10 ms fade at 44.1 kHz.
class FilterBypassManagerTest : public testing::Test {
protected:
    FilterBypassManagerTest() {
        bool resetParams = true;
        core.SetSamplingRate(44100.0, resetParams);
        const float values[] = {2.0f, 0.0f};
        core.UpdateParams(CParamsValues(2, values));
        core.SetTailSize(100000);
        manager.SetSamplingRate(44100.0);
        manager.SetFadeTime(10.0f);
    }

    // One block of `frames` samples of 1.0 through the manager; the output starts at 7.
    void ProcessOnes(int frames) {
        inputs = std::make_unique<CInterleavedBlock>(2, frames, 1.0f);
        outputs = std::make_unique<CInterleavedBlock>(2, frames, 7.0f);
        manager.Process(core, {&inputs->Streams(), &outputs->Streams(), frames, nullptr});
    }

    CFakeCore core;
    CFilterBypassManager manager;
    std::unique_ptr<CInterleavedBlock> inputs;
    std::unique_ptr<CInterleavedBlock> outputs;
};

} // namespace

TEST(FilterBypassManager, StartsActiveWithoutRateOrFade) {
    const CFilterBypassManager manager;
    EXPECT_TRUE(manager.IsActive());
    EXPECT_FALSE(manager.IsFading());
    EXPECT_EQ(manager.GetPosition(), 0.0f);
    EXPECT_EQ(manager.GetStep(), 0.0f);
    EXPECT_EQ(manager.GetSamplingRate(), 0.0);
}

TEST(FilterBypassManager, FadeTimeGivesTheStepOfTheRampTowardsTheCurrentState) {
    struct Case {
        double rate;
        float milliseconds;
        bool bypassed;
        float step;
    };
    const Case cases[] = {
        {44100.0, 10.0f, false, kStep441},
        {44100.0, 10.0f, true, -kStep441},
        {48000.0, 5.0f, false, 1.0f / 240.0f},
        {44100.0, 0.0f, false, 0.0f}, // no fade: toggles switch at once
        {0.0, 10.0f, false, 0.0f},
        {44100.0, -1.0f, true, 0.0f},
        {44100.0, std::nanf(""), false, 0.0f},
        {44100.0, 1e-44f, false, std::numeric_limits<float>::max()}, // far shorter than a sample
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.milliseconds << " ms, bypassed " << c.bypassed);
        CFilterBypassManager manager;
        manager.SetBypass(c.bypassed);
        manager.SetSamplingRate(c.rate);
        manager.SetFadeTime(c.milliseconds);
        EXPECT_FLOAT_EQ(manager.GetStep(), c.step);
        EXPECT_FALSE(manager.IsFading());
    }
}

TEST(FilterBypassManager, SetSamplingRatePutsThePositionAtTheStateAndEndsAFade) {
    CFilterBypassManager manager;
    manager.SetSamplingRate(44100.0);
    EXPECT_EQ(manager.GetPosition(), 1.0f);
    manager.SetFadeTime(10.0f);
    manager.SetBypass(true);
    EXPECT_TRUE(manager.IsFading());
    manager.SetSamplingRate(48000.0);
    EXPECT_FALSE(manager.IsFading());
    EXPECT_EQ(manager.GetPosition(), 0.0f);
    EXPECT_EQ(manager.GetStep(), -kStep441); // kept until the owner sets the fade time again
}

TEST(FilterBypassManager, SwitchesAtOnceBeforeARateIsSet) {
    CFakeCore core;
    core.gain = 2.0f;
    CFilterBypassManager manager;
    manager.SetBypass(true);
    EXPECT_FALSE(manager.IsActive());
    EXPECT_FALSE(manager.IsFading());

    CInterleavedBlock inputs(2, 8, 1.0f);
    CInterleavedBlock outputs(2, 8, 7.0f);
    manager.Process(core, {&inputs.Streams(), &outputs.Streams(), 8, nullptr});
    EXPECT_EQ(outputs.At(0, 0), 1.0f); // the dry input

    manager.SetBypass(false);
    EXPECT_FALSE(manager.IsFading());
    manager.Process(core, {&inputs.Streams(), &outputs.Streams(), 8, nullptr});
    EXPECT_EQ(outputs.At(1, 7), 2.0f); // the core's output
}

TEST_F(FilterBypassManagerTest, SetBypassToTheCurrentStateChangesNothing) {
    manager.SetBypass(false);
    EXPECT_TRUE(manager.IsActive());
    EXPECT_FALSE(manager.IsFading());
    EXPECT_EQ(manager.GetStep(), kStep441);
}

TEST_F(FilterBypassManagerTest, ActiveProcessLetsTheFilterWriteTheOutputs) {
    ProcessOnes(64);
    EXPECT_EQ(outputs->At(0, 0), 2.0f);
    EXPECT_EQ(outputs->At(1, 63), 2.0f);
    EXPECT_EQ(core.lastInputsSilent, false);
}

TEST_F(FilterBypassManagerTest, BypassFadesOutOver441SamplesAt44100) {
    manager.SetBypass(true);
    EXPECT_TRUE(manager.IsFading());

    ProcessOnes(256);
    // dry + (wet - dry) * p with dry 1 and wet 2: the output is 1 + p, p falling from 1 by 1/441.
    for (int k : {0, 1, 100, 255}) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(outputs->At(0, k), 2.0f - k * kStep441, 1e-5f);
        EXPECT_NEAR(outputs->At(1, k), 2.0f - k * kStep441, 1e-5f);
    }
    EXPECT_NEAR(manager.GetPosition(), 1.0f - 256.0f / 441.0f, 1e-5f);
    EXPECT_TRUE(manager.IsFading());

    ProcessOnes(256);
    EXPECT_NEAR(outputs->At(0, 0), 2.0f - 256 * kStep441, 1e-5f);
    EXPECT_NEAR(outputs->At(0, 185), 1.0f, 1e-5f); // 441 steps after the start of the fade
    EXPECT_EQ(outputs->At(0, 187), 1.0f);          // clamped at 0 from here on
    EXPECT_EQ(outputs->At(0, 255), 1.0f);
    EXPECT_EQ(manager.GetPosition(), 0.0f);
    EXPECT_FALSE(manager.IsFading());
    EXPECT_FALSE(manager.IsActive());
}

TEST_F(FilterBypassManagerTest, ToggleMidFadeReversesFromThePositionReached) {
    manager.SetBypass(true);
    ProcessOnes(256);
    const float reached = manager.GetPosition();

    manager.SetBypass(false);
    EXPECT_TRUE(manager.IsFading());
    EXPECT_EQ(manager.GetStep(), kStep441);
    ProcessOnes(128);
    EXPECT_NEAR(outputs->At(0, 0), 1.0f + reached, 1e-6f); // no jump at the turn
    EXPECT_NEAR(outputs->At(1, 127), 1.0f + reached + 127 * kStep441, 1e-5f);
    EXPECT_NEAR(manager.GetPosition(), reached + 128 * kStep441, 1e-5f);

    ProcessOnes(256); // back at 1: the fade ends, the filter is in the path again
    EXPECT_EQ(manager.GetPosition(), 1.0f);
    EXPECT_FALSE(manager.IsFading());
    EXPECT_TRUE(manager.IsActive());
}

TEST_F(FilterBypassManagerTest, BypassedProcessPassesTheDryInputAndRunsTheFilterOnSilence) {
    manager.SetFadeTime(0.0f);
    manager.SetBypass(true);
    core.ClearEvents();
    core.offset = 0.5f; // the core's output on silence would be 0.5

    ProcessOnes(32);

    EXPECT_EQ(outputs->At(0, 0), 1.0f);
    EXPECT_EQ(outputs->At(1, 31), 1.0f);
    // The core ran its empty-input path (silence as long as its tail lasts) into scratch streams.
    EXPECT_EQ(core.processAudioCalls, 1);
    EXPECT_EQ(core.lastInputsCount, 2);
    EXPECT_TRUE(core.lastInputsSilent);
    EXPECT_EQ(core.GetSilenceCounter(), 32);
    using E = CFakeCore::EEvent;
    EXPECT_EQ(core.Events(), std::vector<E>{E::kProcessAudio}); // no Process, so no AfterProcess
}

TEST_F(FilterBypassManagerTest, BypassedEmptyInputSilencesTheFiltersChannelsAndReturnsItsResult) {
    CFakeCore mono(1, 1);
    mono.offset = 0.5f;
    CFilterBypassManager monoManager;
    monoManager.SetBypass(true);
    CInterleavedBlock outputs(2, 16, 7.0f);
    const CProcessData data{nullptr, &outputs.Streams(), 16, nullptr};

    mono.SetTailSize(16);
    EXPECT_TRUE(monoManager.ProcessEmptyInput(mono, data)); // within the tail
    EXPECT_EQ(outputs.At(0, 15), 0.0f);
    EXPECT_EQ(outputs.At(1, 0), 7.0f); // beyond the filter's one output: untouched
    EXPECT_EQ(mono.processAudioCalls, 1);

    EXPECT_FALSE(monoManager.ProcessEmptyInput(mono, data)); // the tail is over
    EXPECT_EQ(mono.processAudioCalls, 1);
}

TEST_F(FilterBypassManagerTest, ActiveEmptyInputIsTheFiltersOwn) {
    core.offset = 0.5f;
    CInterleavedBlock outputs(2, 16, 7.0f);
    EXPECT_TRUE(manager.ProcessEmptyInput(core, {nullptr, &outputs.Streams(), 16, nullptr}));
    EXPECT_EQ(outputs.At(1, 15), 0.5f);
}

TEST_F(FilterBypassManagerTest, EmptyInputFadesBetweenTheFiltersTailAndSilence) {
    core.offset = 0.5f; // the core rings at 0.5 on silence
    manager.SetBypass(true);
    CInterleavedBlock outputs(2, 448, 7.0f);
    EXPECT_TRUE(manager.ProcessEmptyInput(core, {nullptr, &outputs.Streams(), 448, nullptr}));
    EXPECT_NEAR(outputs.At(0, 0), 0.5f, 1e-6f);
    EXPECT_NEAR(outputs.At(1, 220), 0.5f * (1.0f - 220 * kStep441), 1e-5f);
    EXPECT_FALSE(manager.IsFading());
    EXPECT_EQ(manager.GetPosition(), 0.0f);
}

TEST(FilterBypassManager, FilterWithoutOutputsSwitchesAtTheNextBlockWithoutARamp) {
    CFakeCore analyzer(2, 0);
    bool resetParams = true;
    analyzer.SetSamplingRate(44100.0, resetParams);
    analyzer.SetTailSize(100000);
    CFilterBypassManager manager;
    manager.SetSamplingRate(44100.0);
    manager.SetFadeTime(10.0f);
    CInterleavedBlock inputs(2, 64, 1.0f);
    CInterleavedBlock outputs(2, 64, 7.0f);
    const CProcessData data{&inputs.Streams(), &outputs.Streams(), 64, nullptr};

    manager.SetBypass(true);
    manager.Process(analyzer, data); // the toggle block still gives the filter the real input
    EXPECT_FALSE(analyzer.lastInputsSilent);
    EXPECT_FALSE(manager.IsFading());
    EXPECT_EQ(manager.GetPosition(), 1.0f); // where SetSamplingRate put it

    manager.Process(analyzer, data); // bypassed from here on: the filter sees silence
    EXPECT_TRUE(analyzer.lastInputsSilent);
    EXPECT_EQ(outputs.At(1, 63), 1.0f);

    manager.SetBypass(false);
    manager.Process(analyzer, data);
    EXPECT_FALSE(analyzer.lastInputsSilent);
    EXPECT_FALSE(manager.IsFading());
    outputs.Fill(7.0f);
    manager.Process(analyzer, data); // the direct path: the filter writes no output
    EXPECT_FALSE(analyzer.lastInputsSilent);
    EXPECT_EQ(outputs.At(0, 0), 7.0f);
}

TEST_F(FilterBypassManagerTest, ABlockWithoutSamplesLeavesThePosition) {
    manager.SetBypass(true);
    ProcessOnes(100);
    const float reached = manager.GetPosition();
    ProcessOnes(0);
    EXPECT_EQ(manager.GetPosition(), reached);
    EXPECT_TRUE(manager.IsFading());
}

TEST_F(FilterBypassManagerTest, CopyTakesTheStateButHasItsOwnWorkStreams) {
    manager.SetBypass(true);
    ProcessOnes(100);
    CFilterBypassManager copy(manager);
    EXPECT_EQ(copy.GetPosition(), manager.GetPosition());
    EXPECT_EQ(copy.GetStep(), manager.GetStep());
    EXPECT_EQ(copy.IsFading(), manager.IsFading());
    EXPECT_EQ(copy.IsActive(), manager.IsActive());
    EXPECT_EQ(copy.GetSamplingRate(), 44100.0);

    // Both fade on independently from the same point.
    const float reached = manager.GetPosition();
    ProcessOnes(50);
    CInterleavedBlock inputs(2, 50, 1.0f);
    CInterleavedBlock copyOutputs(2, 50, 7.0f);
    copy.Process(core, {&inputs.Streams(), &copyOutputs.Streams(), 50, nullptr});
    EXPECT_EQ(copyOutputs.At(0, 0), outputs->At(0, 0));
    EXPECT_NEAR(copyOutputs.At(0, 0), 1.0f + reached, 1e-6f);
    EXPECT_EQ(copy.GetPosition(), manager.GetPosition());
}

TEST_F(FilterBypassManagerTest, ProcessingAllocatesNothingAfterTheFirstBlockOfASize) {
    inputs = std::make_unique<CInterleavedBlock>(2, 512, 1.0f);
    outputs = std::make_unique<CInterleavedBlock>(2, 512, 0.0f);
    CParamsVariations variations(2);
    auto runEveryPath = [&](int frames) {
        const CProcessData withInput{&inputs->Streams(), &outputs->Streams(), frames, &variations};
        const CProcessData withoutInput{nullptr, &outputs->Streams(), frames, &variations};
        manager.Process(core, withInput);              // active
        manager.ProcessEmptyInput(core, withoutInput); // active, empty input
        manager.SetBypass(true);
        manager.Process(core, withInput); // fading out
        manager.SetSamplingRate(44100.0); // ends the fade: bypassed
        manager.SetFadeTime(10.0f);
        manager.Process(core, withInput);              // bypassed
        manager.ProcessEmptyInput(core, withoutInput); // bypassed, empty input
        manager.SetBypass(false);
        manager.ProcessEmptyInput(core, withoutInput); // fading in, empty input
        manager.SetSamplingRate(44100.0);              // ends the fade: active
        manager.SetFadeTime(10.0f);
    };
    runEveryPath(512);

    const OrvikTest::CAllocationCounter allocations;
    runEveryPath(512);
    runEveryPath(256); // a shorter block fits the storage already held
    core.SetTailSize(0);
    runEveryPath(512); // the skipping path of blocks without input
    EXPECT_EQ(allocations.Count(), 0);
}
