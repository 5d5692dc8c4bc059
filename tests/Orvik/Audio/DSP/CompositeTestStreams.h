// Blocks of audio for the tests of composite filters: channels that own their samples, seen as
// the stream vectors of a block, and the small helpers that fill a block's record and values.
#pragma once

#include "Orvik/Audio/DSP/DynamicAudioStream.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"
#include "Orvik/Audio/DSP/ProcessData.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"

#include <cstddef>
#include <string>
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

// The record of a block over `in` and `out` (either may be null).
inline Orvik::Audio::DSP::CProcessData Block(CTestBlock* in, CTestBlock* out, int samples,
                                             const Orvik::Audio::DSP::IParamsVariations* variations = nullptr) {
    Orvik::Audio::DSP::CProcessData data;
    data.inputs = in != nullptr ? &in->Streams() : nullptr;
    data.outputs = out != nullptr ? &out->Streams() : nullptr;
    data.samplesCount = samples;
    data.paramsVariations = variations;
    return data;
}

inline Orvik::Audio::DSP::CParamsValues Values(const std::vector<float>& values) {
    return Orvik::Audio::DSP::CParamsValues(static_cast<int>(values.size()), values.data());
}

inline std::vector<std::string>
ParamNames(const Orvik::Containers::IConstVector<Orvik::DataModel::Objects::IConstParamInfo>& infos) {
    std::vector<std::string> names;
    for (int i = 0; i < infos.GetCount(); ++i)
        names.emplace_back(infos.GetAt(i)->GetName());
    return names;
}

} // namespace CompositeTests
