// The DirectX binding's cost around the analyzer core: stereo 16-bit frames through the processor
// (envelope points, conversion, parameter variations, silence check, the core behind its bypass
// manager, with or without the output publication and its editor copies) against the core alone
// on float frames, both in host blocks of 882 frames with one output update per block (50 per
// second at 44.1 kHz).
#include "OrvikExt/DXPlugin/DXPlugProcessor.h"
#include "OrvikExt/DXPlugin/PluginProduct.h"
#include "OrvikExt/DXPlugin/SampleConversion.h"

#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Platform/Desktop.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using OrvikExt::DXPlugin::CBufferDescriptor;
using OrvikExt::DXPlugin::CMediaParams;

const OrvikExt::DXPlugin::IPluginProduct& Product() { return OrvikExt::DXPlugin::GetPluginProduct(); }

constexpr double kSampleRate = 44100.0;
constexpr int kBlockFrames = 882;
constexpr int kFrames = 44100; // one second of signal, looped

// A second of interleaved stereo: a tone over noise on the left, noise on the right.
std::vector<float> MakeSignal() {
    std::vector<float> signal(2 * static_cast<std::size_t>(kFrames));
    std::mt19937 generator(42u);
    std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
    for (int j = 0; j < kFrames; ++j) {
        const double phase = 2.0 * std::numbers::pi * 1000.0 * static_cast<double>(j) / kSampleRate;
        signal[static_cast<std::size_t>(2 * j)] = 0.5f * static_cast<float>(std::sin(phase)) + noise(generator);
        signal[static_cast<std::size_t>(2 * j + 1)] = noise(generator);
    }
    return signal;
}

// The plug-in's user folder goes to a temporary folder unless one is set already.
void KeepUserDataInTemporaryFolder() {
    if (std::getenv("ORVIK_APPDATA_DIR") != nullptr)
        return;
    std::string folder = "/tmp/orvik-dxbench-XXXXXX";
    if (mkdtemp(folder.data()) != nullptr)
        setenv("ORVIK_APPDATA_DIR", (folder + "/").c_str(), 1);
}

// The processor as the filter holds it, without the filter's COM parts.
class CBenchProcessor : public OrvikExt::DXPlugin::CDXPlugProcessor {
public:
    CBenchProcessor()
        : CDXPlugProcessor(nullptr, Product().CreateCore(), Product().GetOutputRefreshRate(), nullptr,
                           &Product().GetProductInfo()) {}

    STDMETHODIMP QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP SetOutputPort(IMfxInputPort*) override { return E_NOTIMPL; }
    STDMETHODIMP GetOutputPort(IMfxInputPort** port) override {
        *port = nullptr;
        return E_NOTIMPL;
    }
    void SendMIDIOutput(int, DWORD, float) override {}

    void Start(const WAVEFORMATEX& format, CMediaParams* mediaParams) {
        m_inputFormat = format;
        m_outputFormat = format;
        m_mediaParams = mediaParams;
        AllocateResources();
    }
    void Stop() {
        FreeResources();
        m_mediaParams = nullptr;
    }
};

class CNoOwner : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
};

// One host block through the processor as Receive drives it. Kept out of line, so that an
// instruction count (valgrind --tool=callgrind --toggle-collect=...) can tell it apart.
[[gnu::noinline]] void ProcessorBlock(CBenchProcessor& processor, CMediaParams& mediaParams, CBufferDescriptor& block,
                                      std::int64_t position, bool publish) {
    processor.CollectEnvelopePoints(position, position + kBlockFrames);
    mediaParams.UpdateParamsAt(position);
    processor.Process(position, &block, &block);
    if (publish)
        processor.PublishOutputs();
    else
        processor.GetInternals().GetFilter().UpdateOutputs();
}

// Stereo 16-bit frames per second through the processor, in place. After each block, by arg
// "Publish": 0 the core's output update alone, as for the core alone; 1 the publication (when the
// output synchronisation says it is due: the output values to the media parameters, automation
// and MIDI, and the internals' copies of the curves for the editor).
void ProcessorStereo16Bit(benchmark::State& state) {
    const bool publish = state.range(0) != 0;
    KeepUserDataInTemporaryFolder();
    CNoOwner owner;
    CBenchProcessor processor;
    auto& core = processor.GetInternals().GetFilter();
    std::unique_ptr<CMediaParams> mediaParams;
    CMediaParams::Create(&owner, &processor, core.GetInputParamsInfo(), core.GetOutputParamsInfo(), mediaParams);
    processor.Start(Platform::MakeWaveFormat(WAVE_FORMAT_PCM, 2, static_cast<DWORD>(kSampleRate), 16),
                    mediaParams.get());

    const std::vector<float> signal = MakeSignal();
    std::vector<BYTE> samples(signal.size() * 2);
    OrvikExt::DXPlugin::ConvertFromFloat(signal.data(), samples.data(), 16, static_cast<int>(signal.size()));
    CMediaSample sample("bench", nullptr, nullptr, samples.data(), static_cast<LONG>(samples.size()));
    std::int64_t position = 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame + kBlockFrames > kFrames)
            frame = 0;
        CBufferDescriptor block{kBlockFrames, frame * 4, &sample, 0};
        ProcessorBlock(processor, *mediaParams, block, position, publish);
        position += kBlockFrames;
        frame += kBlockFrames;
    }
    state.SetItemsProcessed(state.iterations() * kBlockFrames);
    processor.Stop();
}

// One host block of float frames through the core alone.
[[gnu::noinline]] void CoreBlock(Orvik::Audio::DSP::IFilter& core, const Orvik::Audio::DSP::CProcessData& data) {
    core.Process(data);
    core.UpdateOutputs();
}

// The same frames as floats through the core alone, with its parameters and one output update
// per block.
void CoreAloneStereoFloat(benchmark::State& state) {
    std::unique_ptr<Orvik::Audio::DSP::IFilter> core(Product().CreateCore());
    bool reset = true;
    core->SetSamplingRate(kSampleRate, reset);
    const auto& infos = core->GetInputParamsInfo();
    Orvik::Audio::DSP::CParamsValues values(infos.GetCount(), nullptr);
    for (int i = 0; i < infos.GetCount(); ++i)
        values.SetValue(i, infos.GetAt(i)->GetDefault());
    core->UpdateParams(values);

    std::vector<float> signal = MakeSignal();
    Orvik::Audio::DSP::CAudioStream streams[2];
    Orvik::Audio::DSP::CAudioStreams inputs(2, streams);
    Orvik::Audio::DSP::CProcessData data;
    data.inputs = &inputs;
    data.outputs = &inputs;
    data.samplesCount = kBlockFrames;
    int position = 0;
    for (auto _ : state) {
        if (position + kBlockFrames > kFrames)
            position = 0;
        for (int channel = 0; channel < 2; ++channel)
            streams[channel].SetInterleavedChannel(signal.data() + 2 * position, channel, 2, kBlockFrames);
        CoreBlock(*core, data);
        position += kBlockFrames;
    }
    state.SetItemsProcessed(state.iterations() * kBlockFrames);
}

BENCHMARK(CoreAloneStereoFloat);
BENCHMARK(ProcessorStereo16Bit)->ArgName("Publish")->Arg(0)->Arg(1);

} // namespace
