// The stream operations of the audio path: plain loops over raw pointers, four samples per turn.
#include "Orvik/Audio/DSP/AudioStreamOperations.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>

namespace Orvik::Audio::DSP {

namespace {

// Magnitudes above this make a stream audible.
constexpr float kSilenceThreshold = 0.01f;

// What a source without a read address reads as: a constant stream (stride 0) of silence.
constexpr float kSilentSample = 0.0f;

// The float of sample `index` of a stream with `stride`, computed without int overflow.
inline std::ptrdiff_t SampleOffset(int index, int stride) { return static_cast<std::ptrdiff_t>(index) * stride; }

// Runs body(k) for k = 0 .. count - 1 in order, four samples per turn and then the rest.
template <class Body> inline void ForEachSample(int count, Body&& body) {
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        body(k);
        body(k + 1);
        body(k + 2);
        body(k + 3);
    }
    for (; k < count; ++k)
        body(k);
}

// The fade position after one sample: moved by `step`, then kept at most 1 and at least 0.
inline float AdvancePosition(float position, float step) {
    position += step;
    position = std::min(position, 1.0f);
    return std::max(position, 0.0f);
}

// Whether `count` packed samples from `first` and from `second` share memory. Overlapping copies
// keep the sample-by-sample order of the plain loop.
inline bool Overlap(const float* first, const float* second, int count) {
    const std::less<const float*> before;
    return before(first, second + count) && before(second, first + count);
}

inline bool IsFadeUnderWay(float position) { return position != 0.0f && position != 1.0f; }

// A stream's samples for reading, taken once per channel through the interface.
class CSampleReader {
public:
    explicit CSampleReader(const IAudioStream& stream) : m_samples(stream.GetBuffer()), m_stride(stream.GetStride()) {}
    float operator[](int index) const { return m_samples[SampleOffset(index, m_stride)]; }

private:
    const float* m_samples;
    int m_stride;
};

// A stream's samples for writing; the stream must be writable.
class CSampleWriter {
public:
    explicit CSampleWriter(IAudioStream& stream) : m_samples(stream.GetBuffer()), m_stride(stream.GetStride()) {}
    float& operator[](int index) const { return m_samples[SampleOffset(index, m_stride)]; }

private:
    float* m_samples;
    int m_stride;
};

// The ramp of the fades: each of `channels` channels restarts from the stored position, so all get
// the same ramp; channelBody(channel) gives the channel's per-sample step, called with the sample
// index and the position for that sample. The position after the last channel is stored back;
// true while the fade is under way.
template <class ChannelBody>
bool RampChannels(int channels, int samplesCount, float& position, float step, ChannelBody&& channelBody) {
    float finalPosition = position;
    for (int channel = 0; channel < channels; ++channel) {
        const auto writeSample = channelBody(channel);
        float p = position;
        ForEachSample(samplesCount, [&](int k) {
            writeSample(k, p);
            p = AdvancePosition(p, step);
        });
        finalPosition = p;
    }
    position = finalPosition;
    return IsFadeUnderWay(finalPosition);
}

} // namespace

void ZeroStream(IAudioStream& stream) {
    const CSampleWriter target(stream);
    ForEachSample(stream.GetSamplesCount(), [=](int k) { target[k] = 0.0f; });
}

void ZeroStreams(Containers::IVector<IAudioStream>& streams) {
    const int count = streams.GetCount();
    for (int channel = 0; channel < count; ++channel)
        ZeroStream(*streams.GetAt(channel));
}

void CopyStream(const IAudioStream& source, IAudioStream& destination, int samplesCount) {
    float* target = destination.GetBuffer();
    if (target == nullptr)
        return;
    const int targetStride = destination.GetStride();
    const float* samples = source.GetBuffer();
    int stride = source.GetStride();
    if (samples == target && stride == targetStride)
        return; // a stream copied onto itself
    if (samples == nullptr) {
        samples = &kSilentSample;
        stride = 0;
    }
    if (stride == 1 && targetStride == 1 && samplesCount > 0 && !Overlap(samples, target, samplesCount)) {
        // Packed and apart (work streams): one block copy gives the same samples, faster.
        std::memcpy(target, samples, static_cast<std::size_t>(samplesCount) * sizeof(float));
        return;
    }
    ForEachSample(samplesCount,
                  [=](int k) { target[SampleOffset(k, targetStride)] = samples[SampleOffset(k, stride)]; });
}

void CopyStreams(const Containers::IConstVector<IAudioStream>& sources, Containers::IVector<IAudioStream>& destinations,
                 int samplesCount) {
    const int channels = std::min(sources.GetCount(), destinations.GetCount());
    for (int channel = 0; channel < channels; ++channel)
        CopyStream(*sources.GetAt(channel), *destinations.GetAt(channel), samplesCount);
}

bool FadeStreams(const Containers::IConstVector<IAudioStream>& sources, Containers::IVector<IAudioStream>& destinations,
                 int samplesCount, float& position, float step) {
    const int channels = std::min(sources.GetCount(), destinations.GetCount());
    return RampChannels(channels, samplesCount, position, step, [&](int channel) {
        const CSampleReader source(*sources.GetAt(channel));
        const CSampleWriter target(*destinations.GetAt(channel));
        return [=](int k, float p) { target[k] = p * source[k]; };
    });
}

bool CrossFadeStreams(const Containers::IConstVector<IAudioStream>& dry,
                      const Containers::IConstVector<IAudioStream>& wet,
                      Containers::IVector<IAudioStream>& destinations, int samplesCount, float& position, float step) {
    const int channels = std::min({dry.GetCount(), wet.GetCount(), destinations.GetCount()});
    return RampChannels(channels, samplesCount, position, step, [&](int channel) {
        const CSampleReader drySource(*dry.GetAt(channel));
        const CSampleReader wetSource(*wet.GetAt(channel));
        const CSampleWriter target(*destinations.GetAt(channel));
        return [=](int k, float p) {
            const float drySample = drySource[k];
            target[k] = (wetSource[k] - drySample) * p + drySample;
        };
    });
}

bool IsStreamSilent(const IAudioStream& stream) {
    if (stream.GetBuffer() == nullptr)
        return true;
    const CSampleReader samples(stream);
    const int count = stream.GetSamplesCount();
    for (int k = 0; k < count; ++k) {
        if (std::fabs(samples[k]) > kSilenceThreshold)
            return false;
    }
    return true;
}

bool AreStreamsSilent(const Containers::IConstVector<IAudioStream>& streams) {
    const int count = streams.GetCount();
    for (int channel = 0; channel < count; ++channel) {
        if (!IsStreamSilent(*streams.GetAt(channel)))
            return false;
    }
    return true;
}

} // namespace Orvik::Audio::DSP
