// Audio streams: views on float samples (a base address, a samples count and a stride) through
// which audio crosses every filter boundary, and CAudioStream, one channel of an interleaved
// host buffer.
#pragma once

#include <cstdint>

namespace Orvik::Audio::DSP {

// Sample k (0 <= k < GetSamplesCount()) is the float at GetBuffer()[k * GetStride()]; a stride of
// 0 makes every sample the one float at the address. Nothing checks an index: the caller keeps
// within the samples count.
class IAudioStream {
public:
    // Where sample 0 is written; null when the stream cannot be written.
    virtual float* GetBuffer() = 0;
    // Where sample 0 is read.
    virtual const float* GetBuffer() const = 0;
    virtual int GetSamplesCount() const = 0;
    // The distance, in floats, between successive samples.
    virtual int GetStride() const = 0;

protected:
    // Streams are destroyed through their concrete class, never through this interface.
    ~IAudioStream() = default;
};

// One channel of an interleaved float buffer. The host binding keeps arrays of them and points
// every element at each new block directly through the fields: for n channels of m frames,
// stream i gets buffer = the block, offset = i, length = n * m, stride = n.
class CAudioStream : public IAudioStream {
public:
    float* buffer = nullptr; // the start of the whole interleaved buffer
    int offset = 0;          // index of this channel's sample 0 in the buffer
    int length = 0;          // floats in the buffer for all channels together
    int stride = 1;          // step between samples: the channel count
    std::int64_t time = 0;   // position of the block's first frame on the host's timeline
    bool ownsBuffer = false; // when set, the destructor releases the buffer (array delete)

    CAudioStream() = default;
    // Copies would release an owned buffer twice.
    CAudioStream(const CAudioStream&) = delete;
    CAudioStream& operator=(const CAudioStream&) = delete;

    virtual ~CAudioStream() {
        if (ownsBuffer)
            delete[] buffer;
    }

    // Points the stream at channel `channel` of `frames` interleaved frames of `channels`
    // channels in `interleaved`, which the caller keeps: the stream does not own it (a buffer it
    // owned before is released).
    void SetInterleavedChannel(float* interleaved, int channel, int channels, int frames) {
        if (ownsBuffer && buffer != interleaved)
            delete[] buffer;
        buffer = interleaved;
        offset = channel;
        length = channels * frames;
        stride = channels;
        ownsBuffer = false;
    }

    float* GetBuffer() override { return buffer != nullptr ? buffer + offset : nullptr; }
    const float* GetBuffer() const override { return buffer != nullptr ? buffer + offset : nullptr; }

    // Frames in the buffer: its whole length for a constant stream (stride 0).
    int GetSamplesCount() const override { return stride != 0 ? length / stride : length; }
    int GetStride() const override { return stride; }
};

} // namespace Orvik::Audio::DSP
