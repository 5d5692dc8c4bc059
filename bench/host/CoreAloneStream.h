// The analyzer core as the plug-in runs it, without the plug-in, for the binding's benchmark: each
// block of 16-bit stereo read into one reused block and converted with the binding's own conversion
// into one reused buffer of floats, processed, and the outputs updated at the plug-in's 50
// publications per second. The benchmark runs it linked into itself and, like for like with the
// plug-in module, from a bench-only module built with the module's options (CoreAloneModule.cpp),
// reached through the one entry below.
// With `exchangeTables` it also trades each dirty curve's table after every update with a copy it
// keeps, as the plug-in's publication does with its holders' copies (Core::TIExchange), so that
// the core writes into tables that alternate between two sets: what that costs the core is the
// difference from the same core without it.
#pragma once

#include "PluginsFilters/SondrelMultiBenchSupport.h"

#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/OutputDataSync.h"
#include "Orvik/Core/Assign.h"
#include "OrvikExt/DXPlugin/SampleConversion.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace SondrelBench {

constexpr double kCorePublicationsPerSecond = 50.0;

class CCoreAlone {
public:
    CCoreAlone(int blockFrames, int sampleRate, bool exchangeTables = false)
        : m_blockFrames(blockFrames), m_block(2 * static_cast<std::size_t>(blockFrames)),
          m_values(2 * static_cast<std::size_t>(blockFrames)) {
        Bench::SetUpSondrelMulti(m_core, sampleRate, 5.0f, 100.0f);
        m_sync.SetRefreshRate(kCorePublicationsPerSecond);
        m_sync.SetSamplingRate(sampleRate);
        m_data.inputs = &m_inputs;
        m_data.outputs = &m_inputs;
        if (!exchangeTables)
            return;
        const auto& curves = m_core.GetOutputCurves();
        for (int i = 0; i < curves.GetCount(); ++i) {
            std::unique_ptr<Orvik::Math::IFunction> copy(curves.GetValue(i).Clone());
            auto* exchange = dynamic_cast<Orvik::Core::TIExchange<Orvik::Math::IFunction>*>(copy.get());
            if (exchange != nullptr && exchange->ExchangeWith(const_cast<Orvik::Math::IFunction&>(curves.GetValue(i))))
                m_exchanges.push_back({i, exchange, std::move(copy)});
        }
    }

    // The curves traded at every update (0 without `exchangeTables`).
    int GetExchangedCount() const { return static_cast<int>(m_exchanges.size()); }

    // Streams `totalFrames` interleaved stereo frames of `pcm` block by block, each block read once.
    [[gnu::noinline]] void Stream(const short* pcm, int totalFrames) {
        const auto* bytes = reinterpret_cast<const BYTE*>(pcm);
        for (int position = 0; position < totalFrames; position += m_blockFrames) {
            const int frames = std::min(m_blockFrames, totalFrames - position);
            std::memcpy(m_block.data(), bytes + 4 * position, 4 * static_cast<std::size_t>(frames));
            OrvikExt::DXPlugin::ConvertToFloat(reinterpret_cast<const BYTE*>(m_block.data()), 16, 2 * frames,
                                               m_values.data());
            for (int channel = 0; channel < 2; ++channel)
                m_streams[channel].SetInterleavedChannel(m_values.data(), channel, 2, frames);
            m_data.samplesCount = frames;
            m_core.Process(m_data);
            m_sync.AddSamples(frames);
            if (m_sync.IsSyncNeeded()) {
                m_sync.ResetSync();
                m_core.UpdateOutputs();
                ExchangeTables();
            }
        }
    }

private:
    struct SExchange {
        int index;
        Orvik::Core::TIExchange<Orvik::Math::IFunction>* exchange;
        std::unique_ptr<Orvik::Math::IFunction> copy;
    };

    void ExchangeTables() {
        const auto& curves = m_core.GetOutputCurves();
        auto& dirty = m_core.GetOutputCurvesDirtyFlags();
        for (const SExchange& item : m_exchanges) {
            if (!dirty.GetAt(item.index)->IsDirty())
                continue;
            dirty.GetAt(item.index)->ClearDirty();
            item.exchange->ExchangeWithSameClass(const_cast<Orvik::Math::IFunction&>(curves.GetValue(item.index)));
        }
    }

    int m_blockFrames;
    std::vector<short> m_block;
    std::vector<float> m_values;
    PluginsFilters::CSondrelMulti m_core;
    Orvik::Audio::DSP::COutputDataSync m_sync;
    Orvik::Audio::DSP::CAudioStream m_streams[2];
    Orvik::Audio::DSP::CAudioStreams m_inputs{2, m_streams};
    Orvik::Audio::DSP::CProcessData m_data;
    std::vector<SExchange> m_exchanges;
};

} // namespace SondrelBench

// The bench-only module's one export, found with dlsym by this name: the core alone's life cycle.
extern "C" {
struct SSondrelCoreAloneEntry {
    void* (*create)(int blockFrames, int sampleRate, bool exchangeTables);
    int (*exchangedCount)(const void* core);
    void (*stream)(void* core, const short* pcm, int totalFrames);
    void (*destroy)(void* core);
};
using SondrelCoreAloneEntryFunction = const SSondrelCoreAloneEntry* (*)();
}
inline constexpr const char* kSondrelCoreAloneEntryName = "SondrelBenchCoreAlone";
