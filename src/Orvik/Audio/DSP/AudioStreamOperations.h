// The per-sample stream operations of the audio path: zero, copy, fade and cross-fade streams and
// test them for silence. They take each stream's addresses and stride once per channel and then
// work on raw pointers; none of them allocates.
#pragma once

#include "Orvik/Audio/DSP/AudioStream.h"
#include "Orvik/Containers/Vector.h"

namespace Orvik::Audio::DSP {

// Writes 0.0 into GetSamplesCount() samples from the write address, with the stream's stride.
// The stream must be writable.
void ZeroStream(IAudioStream& stream);
void ZeroStreams(Containers::IVector<IAudioStream>& streams);

// destination[k] = source[k] for k < samplesCount, each stream with its own stride. Nothing
// happens when the destination cannot be written, or when source and destination are the same
// samples (same address and stride); a source without a read address reads as silence.
void CopyStream(const IAudioStream& source, IAudioStream& destination, int samplesCount);
// Copies channels 0 .. min(source count, destination count) - 1; further destinations are left alone.
void CopyStreams(const Containers::IConstVector<IAudioStream>& sources, Containers::IVector<IAudioStream>& destinations,
                 int samplesCount);

// A one-sided fade: destination[k] = p * source[k], where p starts at `position` and moves by
// `step` after every sample, kept within [0, 1]. Every channel gets the same ramp; the final p is
// stored back into `position`. Sources and destinations may be the same streams. Returns true
// while the fade is under way (the final p neither 0 nor 1). Destinations must be writable.
bool FadeStreams(const Containers::IConstVector<IAudioStream>& sources, Containers::IVector<IAudioStream>& destinations,
                 int samplesCount, float& position, float step);

// destination[k] = (wet[k] - dry[k]) * p + dry[k], with p moving as in FadeStreams: p = 1 gives
// the wet signal, p = 0 the dry one. Over min(dry count, wet count, destination count) channels.
bool CrossFadeStreams(const Containers::IConstVector<IAudioStream>& dry,
                      const Containers::IConstVector<IAudioStream>& wet,
                      Containers::IVector<IAudioStream>& destinations, int samplesCount, float& position, float step);

// True when no sample's magnitude exceeds 0.01 (a sample of exactly 0.01 is silent). A stream
// without a read address is silent.
bool IsStreamSilent(const IAudioStream& stream);
// True when every stream is silent, also for an empty vector.
bool AreStreamsSilent(const Containers::IConstVector<IAudioStream>& streams);

} // namespace Orvik::Audio::DSP
