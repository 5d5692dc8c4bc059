// Stream vectors over streams that someone else owns: a caller's array of interleaved channels,
// and a single stream seen as a one-channel vector. Both are made on the stack for one block.
#pragma once

#include "Orvik/Audio/DSP/AudioStream.h"
#include "Orvik/Containers/Vector.h"

namespace Orvik::Audio::DSP {

// The host binding's channels of one block. The array must outlive the vector, which never
// releases it.
class CAudioStreams : public virtual Containers::IVector<IAudioStream> {
public:
    // A null array gives an empty vector, whatever the count.
    CAudioStreams(int count, CAudioStream* streams) : m_streams(streams), m_count(streams != nullptr ? count : 0) {}

    int GetCount() const override { return m_count; }
    const IAudioStream* GetAt(int index) const override { return &m_streams[index]; }
    IAudioStream* GetAt(int index) override { return &m_streams[index]; }
    // The first `count` streams of the array (still none without one), as a block that uses fewer
    // channels than the array holds asks.
    void SetCount(int count) { m_count = m_streams != nullptr ? count : 0; }

private:
    CAudioStream* m_streams;
    int m_count;
};

// One stream as a one-channel vector, as the stereo and mid/side adapters hand single channels to
// a mono filter, or as `count` channels for a filter that works on more channels than its owner
// has (a stereo meter on a mono core). Every index yields the stream; the vector never deletes it.
class CAudioStreamToStreams : public virtual Containers::IVector<IAudioStream> {
public:
    // A null stream gives an empty vector.
    explicit CAudioStreamToStreams(IAudioStream* stream, int count = 1)
        : m_stream(stream), m_count(stream != nullptr ? count : 0) {}

    int GetCount() const override { return m_count; }
    const IAudioStream* GetAt(int /*index*/) const override { return m_stream; }
    IAudioStream* GetAt(int /*index*/) override { return m_stream; }

private:
    IAudioStream* m_stream;
    int m_count;
};

} // namespace Orvik::Audio::DSP
