// Test helpers of the filter: a registry and an application data folder of the test's own, held
// base-class objects, a core that records its blocks, and a filter connected between the
// in-process graph's source and sink.
#pragma once

#include "OrvikExt/DXPlugin/ClassTemplates.h"
#include "OrvikExt/DXPlugin/DXPlug.h"
#include "OrvikExt/DXPlugin/PluginProduct.h"

#include "Orvik/Audio/DSP/FakeCoreFilter.h"
#include "Platform/Desktop.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace OrvikTest {

// Every test has a registry and an application data folder of its own.
class CDXPlugEnvironment {
public:
    CDXPlugEnvironment() {
        setenv("ORVIK_REGISTRY_DIR", m_folder.Path().c_str(), 1);
        setenv("ORVIK_APPDATA_DIR", m_folder.Path().c_str(), 1);
    }
    ~CDXPlugEnvironment() {
        unsetenv("ORVIK_REGISTRY_DIR");
        unsetenv("ORVIK_APPDATA_DIR");
    }
    CDXPlugEnvironment(const CDXPlugEnvironment&) = delete;
    CDXPlugEnvironment& operator=(const CDXPlugEnvironment&) = delete;
    const CTemporaryFolder& Folder() const { return m_folder; }

private:
    CTemporaryFolder m_folder;
};

// Holds one reference on a base-class object for a test's duration.
template <typename T> class THeld {
public:
    explicit THeld(T* object) : m_object(object) {
        if (m_object != nullptr)
            m_object->NonDelegatingAddRef();
    }
    ~THeld() { Reset(); }
    THeld(const THeld&) = delete;
    THeld& operator=(const THeld&) = delete;
    void Reset() {
        if (m_object != nullptr)
            m_object->NonDelegatingRelease();
        m_object = nullptr;
    }
    T* operator->() const { return m_object; }
    T* Get() const { return m_object; }

private:
    T* m_object;
};

// The fake core's record of its blocks: the frames of each ProcessAudio call and the value its
// "Gain" started from (the block's first variation entry, else the last value it was given).
class CRecordingCore : public CFakeCore {
public:
    CRecordingCore() : CFakeCore(2, 0) {}
    IFilter* Clone() const override { return new CRecordingCore(*this); }
    std::vector<std::pair<int, float>>* blocks = nullptr;

protected:
    void ProcessAudio(const Orvik::Containers::IConstVector<Orvik::Audio::DSP::IAudioStream>& inputs,
                      Orvik::Containers::IVector<Orvik::Audio::DSP::IAudioStream>& outputs, int samplesCount,
                      const Orvik::Audio::DSP::IParamsVariations* variations) override {
        CFakeCore::ProcessAudio(inputs, outputs, samplesCount, variations);
        float start = gain;
        if (variations != nullptr && variations->GetCount() > 0)
            start = variations->Get(0)->GetValue(0);
        if (blocks != nullptr)
            blocks->emplace_back(samplesCount, start);
    }
};

// The recording core with two built-in presets: "Loud" (gain 3, mode 1) and one without a name
// (gain 0.5, mode 0).
class CPresetCore : public CRecordingCore {
public:
    CPresetCore() {
        const float loud[] = {3.0f, 1.0f};
        const float quiet[] = {0.5f, 0.0f};
        const Orvik::Audio::DSP::CLegacyPreset presets[] = {
            Orvik::Audio::DSP::CLegacyPreset(Orvik::Audio::DSP::CParamsValues(2, loud), "Loud"),
            Orvik::Audio::DSP::CLegacyPreset(Orvik::Audio::DSP::CParamsValues(2, quiet), nullptr),
        };
        m_presets = std::make_shared<Orvik::Audio::DSP::CLegacyPresets>(2, presets);
    }
    IFilter* Clone() const override { return new CPresetCore(*this); }
    const Orvik::Audio::DSP::ILegacyPresets& GetLegacyPresets() const override { return *m_presets; }

private:
    std::shared_ptr<Orvik::Audio::DSP::CLegacyPresets> m_presets;
};

// A new filter over the product's core (or the given one), with one reference.
inline OrvikExt::DXPlugin::CDXPlug* NewFilter(Orvik::Audio::DSP::IFilter* core = nullptr, HRESULT* result = nullptr) {
    HRESULT created = S_OK;
    CUnknown* object =
        core == nullptr
            ? OrvikExt::DXPlugin::CreateFilterInstance(nullptr, &created)
            : OrvikExt::DXPlugin::CreateDXPlugFilter(nullptr, &created, core, nullptr, 50.0,
                                                     OrvikExt::DXPlugin::GetPluginProduct().GetProductInfo());
    if (result != nullptr)
        *result = created;
    return static_cast<OrvikExt::DXPlugin::CDXPlug*>(object);
}

// Source -> filter -> sink in the in-process graph.
class CFilterGraph {
public:
    // `bufferBytes` is the source's buffer size; `outputFormat` the type asked of the output pin
    // (the input's when null).
    CFilterGraph(OrvikExt::DXPlugin::CDXPlug* filter, const WAVEFORMATEX& inputFormat, LONG bufferBytes)
        : m_graph(new Platform::CInProcessGraph()),
          m_source(new Platform::CGraphSourceFilter(Platform::MakeAudioMediaType(inputFormat), bufferBytes)),
          m_filter(filter), m_sink(new Platform::CGraphSinkFilter()) {
        m_graph->AddFilter(m_source.Get(), u"Source");
        m_graph->AddFilter(m_filter.Get(), u"Filter");
        m_graph->AddFilter(m_sink.Get(), u"Sink");
    }
    HRESULT ConnectInput() { return m_graph->Connect(m_source->OutputPin(), &m_filter->GetInputPin()); }
    HRESULT ConnectOutput(const AM_MEDIA_TYPE* type = nullptr) {
        return m_graph->Connect(&m_filter->GetOutputPin(), m_sink->InputPin(), type);
    }
    HRESULT Connect(const AM_MEDIA_TYPE* outputType = nullptr) {
        const HRESULT result = ConnectInput();
        return FAILED(result) ? result : ConnectOutput(outputType);
    }

    Platform::CInProcessGraph& Graph() { return *m_graph.Get(); }
    Platform::CGraphSourceFilter& Source() { return *m_source.Get(); }
    OrvikExt::DXPlugin::CDXPlug& Filter() { return *m_filter.Get(); }
    Platform::CGraphSinkFilter& Sink() { return *m_sink.Get(); }

private:
    THeld<Platform::CInProcessGraph> m_graph;
    THeld<Platform::CGraphSourceFilter> m_source;
    THeld<OrvikExt::DXPlugin::CDXPlug> m_filter;
    THeld<Platform::CGraphSinkFilter> m_sink;
};

} // namespace OrvikTest
