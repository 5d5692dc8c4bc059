// A fader with the bypass manager's ramp for code that produces the wet signal itself (band
// mixers): per block it passes the wet or the dry signal and cross-fades over 10 ms on a switch.
#pragma once

#include "Orvik/Audio/DSP/AudioStream.h"
#include "Orvik/Containers/Vector.h"

namespace Orvik::Audio::DSP {

// Plain state that its owner sets and copies field by field (arrays of faders are copied that way).
// Position is the weight of the wet signal: 1 when active, 0 when not.
class CCrossFader {
public:
    double sampleRate = 0.0;
    bool fading = false;
    float position = 0.0f;
    float step = 0.0f; // positive while fading towards the wet signal
    bool active = true;

    virtual ~CCrossFader() = default;

    // Starts a fade from the current position when the state changes.
    void SetActive(bool isActive);
    // The step of a 10 ms fade at the sample rate (none without a rate), towards the current state.
    void UpdateFadeStep();
    // Ends any fade and puts the position at the current state.
    void SetSamplingRate(double rate);
    // Copies the wet (active) or dry signal into the destinations, or cross-fades between them
    // while a fade is under way.
    void Process(const Containers::IConstVector<IAudioStream>& dry, const Containers::IConstVector<IAudioStream>& wet,
                 Containers::IVector<IAudioStream>& destinations, int samplesCount);
};

} // namespace Orvik::Audio::DSP
