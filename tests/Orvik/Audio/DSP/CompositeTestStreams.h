// Blocks of audio for the tests of composite filters: channels that own their samples, seen as
// the stream vectors of a block.
#pragma once

#include "Orvik/Audio/DSP/DynamicAudioStream.h"

#include <cstddef>
#include <vector>

namespace CompositeTests {

// `channels` channels of samples, one stream each.
class CTestBlock {
public:
    explicit CTestBlock(const std::vector<std::vector<float>>& channels)
        : m_streams(static_cast<int>(channels.size())) {
        for (std::size_t k = 0; k < channels.size(); ++k) {
            auto& samples = m_streams.GetItems().data[k].GetSamples();
            samples.SetSize(static_cast<int>(channels[k].size()), false);
            for (std::size_t n = 0; n < channels[k].size(); ++n)
                samples.data[n] = channels[k][n];
        }
    }

    // `channels` channels of `samples` samples, all `value` (three arguments, so that a braced list
    // of channels never reads as counts).
    CTestBlock(int channels, int samples, float value)
        : CTestBlock(std::vector<std::vector<float>>(static_cast<std::size_t>(channels),
                                                      std::vector<float>(static_cast<std::size_t>(samples), value))) {}

    Orvik::Audio::DSP::CDynamicAudioStreams& Streams() { return m_streams; }

    std::vector<float> Channel(int k) const {
        const auto& samples = m_streams.GetItems().data[k].GetSamples();
        return std::vector<float>(samples.data, samples.data + samples.size);
    }

    float At(int k, int n) const { return m_streams.GetItems().data[k].GetSamples().data[n]; }

private:
    Orvik::Audio::DSP::CDynamicAudioStreams m_streams;
};

} // namespace CompositeTests
