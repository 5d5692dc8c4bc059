// The cross-fader of code that produces its wet signal itself.
#include "Orvik/Audio/DSP/CrossFader.h"

#include "Orvik/Audio/DSP/AudioStreamOperations.h"
#include "Orvik/Audio/DSP/FilterBypassManager.h"

namespace Orvik::Audio::DSP {

namespace {

// Passes either the dry or the wet streams of a block, and ramps between them after a switch.
// After a rate change the owner calls SetSamplingRate and then UpdateFadeStep, because the former
// ends the fade and stores the rate but leaves the old step in place.
constexpr double kFadeSeconds = 0.01; // the fixed 10 ms fade

} // namespace

void CCrossFader::SetActive(bool isActive) {
    if (active == isActive)
        return;
    active = isActive;
    fading = true;
    step = -step;
}

void CCrossFader::UpdateFadeStep() {
    // At 48000 Hz the fade spans 480 samples, giving 1/480 per sample, negated below when
    // inactive.
    step = ComputeFadeStep(sampleRate * kFadeSeconds);
    if (!active)
        step = -step;
}

void CCrossFader::SetSamplingRate(double rate) {
    sampleRate = rate;
    fading = false;
    position = active ? 1.0f : 0.0f;
}

void CCrossFader::Process(const Containers::IConstVector<IAudioStream>& dry,
                          const Containers::IConstVector<IAudioStream>& wet,
                          Containers::IVector<IAudioStream>& destinations, int samplesCount) {
    if (fading)
        fading = CrossFadeStreams(dry, wet, destinations, samplesCount, position, step);
    else
        CopyStreams(active ? wet : dry, destinations, samplesCount);
}

} // namespace Orvik::Audio::DSP
