// Tests of the cross-fader of code that produces its wet signal itself.
#include "Orvik/Audio/DSP/CrossFader.h"

#include "FakeCoreFilter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvik::Audio::DSP;
using OrvikTest::CInterleavedBlock;

namespace {

// A fader at 44.1 kHz whose 10 ms fade step is set, over a dry signal of 1 and a wet one of 2.
class CrossFaderTest : public testing::Test {
protected:
    // The rate has to come first, because the step is derived from it: 10 ms at 44100 Hz is 441
    // frames, so the step is 1/441.
    CrossFaderTest() {
        fader.SetSamplingRate(44100.0);
        fader.UpdateFadeStep();
    }

    // The destinations start at 7, which no mix of 1 and 2 can give, so an unwritten sample stands
    // out. The blocks are new on each call; the fade carries on in the fader.
    void Process(int frames) {
        destinations = std::make_unique<CInterleavedBlock>(2, frames, 7.0f);
        CInterleavedBlock dry(2, frames, 1.0f);
        CInterleavedBlock wet(2, frames, 2.0f);
        fader.Process(dry.Streams(), wet.Streams(), destinations->Streams(), frames);
    }

    CCrossFader fader;
    std::unique_ptr<CInterleavedBlock> destinations;
};

} // namespace

TEST_F(CrossFaderTest, PassesTheWetSignalWhileActiveAndTheDryOneWhileNot) {
    EXPECT_EQ(fader.position, 1.0f);
    Process(16);
    EXPECT_EQ(destinations->At(1, 15), 2.0f);

    fader.active = false; // set directly, without a fade
    fader.fading = false;
    Process(16);
    EXPECT_EQ(destinations->At(0, 0), 1.0f);
}

TEST_F(CrossFaderTest, SwitchingFadesOver10Milliseconds) {
    EXPECT_FLOAT_EQ(fader.step, 1.0f / 441.0f);
    fader.SetActive(false);
    EXPECT_TRUE(fader.fading);
    EXPECT_FLOAT_EQ(fader.step, -1.0f / 441.0f);

    // The output is 1 + position, and the position falls by 1/441 per frame from 1. Frame 255 is
    // therefore 2 - 255/441, about 1.422, with the fade still under way.
    Process(256);
    EXPECT_EQ(destinations->At(0, 0), 2.0f);
    EXPECT_NEAR(destinations->At(1, 255), 2.0f - 255.0f / 441.0f, 1e-5f);
    EXPECT_TRUE(fader.fading);

    fader.SetActive(true); // reversed from where it is
    EXPECT_FLOAT_EQ(fader.step, 1.0f / 441.0f);
    const float reached = fader.position;
    // The position is now about 185/441, so 256 steps lead back to 1. A block of 512 frames goes
    // past that point and shows that the position stops at exactly 1.
    Process(512);
    EXPECT_NEAR(destinations->At(0, 0), 1.0f + reached, 1e-6f);
    EXPECT_EQ(fader.position, 1.0f);
    EXPECT_FALSE(fader.fading);
}

TEST_F(CrossFaderTest, SetActiveToTheCurrentStateChangesNothing) {
    fader.SetActive(true);
    EXPECT_FALSE(fader.fading);
    EXPECT_FLOAT_EQ(fader.step, 1.0f / 441.0f);
}

TEST(CrossFader, NoFadeStepWithoutASampleRate) {
    struct Case {
        double rate;
        bool active;
        float step;
    };
    // At 48000 Hz, 10 ms is 480 frames. A zero or negative rate gives a step of 0, while the
    // position still lands on the end that matches the active flag.
    const Case cases[] = {
        {0.0, true, 0.0f}, {48000.0, true, 1.0f / 480.0f}, {48000.0, false, -1.0f / 480.0f}, {-44100.0, true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, active " << c.active);
        CCrossFader fader;
        fader.active = c.active;
        fader.SetSamplingRate(c.rate);
        fader.UpdateFadeStep();
        EXPECT_FLOAT_EQ(fader.step, c.step);
        EXPECT_EQ(fader.position, c.active ? 1.0f : 0.0f);
    }
}

TEST(CrossFader, CopiesFieldByField) {
    CCrossFader source;
    source.sampleRate = 22050.0;
    source.fading = true;
    source.position = 0.25f;
    // A step that does not follow from the rate, since 22050 Hz would give about 1/220 in size. A
    // copy that worked the step out again would fail here.
    source.step = -0.5f;
    source.active = false;
    const CCrossFader copy = source;
    EXPECT_EQ(copy.sampleRate, 22050.0);
    EXPECT_TRUE(copy.fading);
    EXPECT_EQ(copy.position, 0.25f);
    EXPECT_EQ(copy.step, -0.5f);
    EXPECT_FALSE(copy.active);
}
