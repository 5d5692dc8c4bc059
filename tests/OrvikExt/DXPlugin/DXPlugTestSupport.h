// Test helpers of the filter: a registry and an application data folder of the test's own, held
// base-class objects, cores that record their blocks or declare output values, counted host
// objects (a page site), the property page and the host state as a host has them, the product's
// factory presets, and a filter connected between the in-process graph's source and sink, with a
// tone to stream from the source.
#pragma once

#include "OrvikExt/DXPlugin/ClassTemplates.h"
#include "OrvikExt/DXPlugin/DXPlug.h"
#include "OrvikExt/DXPlugin/PluginProduct.h"

#include "Orvik/Audio/DSP/FakeCoreFilter.h"
#include "Platform/Desktop.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <span>
#include <string>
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

// A recording core with output values, each 0 to 10: one, "Level", unless named otherwise.
class COutputCore : public CRecordingCore {
public:
    explicit COutputCore(std::vector<std::string> names = {"Level"}) : m_names(std::move(names)) {
        for (const std::string& name : m_names)
            m_infos.push_back(std::make_unique<Orvik::DataModel::Objects::CParamInfo>(
                Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 10.0f, 0.0f, name.c_str()));
        SetOutputParamsInfo(m_list);
    }
    IFilter* Clone() const override { return new COutputCore(m_names); }

private:
    class CList : public Orvik::Containers::IConstVector<Orvik::DataModel::Objects::IConstParamInfo> {
    public:
        explicit CList(COutputCore& owner) : m_owner(owner) {}
        int GetCount() const override { return static_cast<int>(m_owner.m_infos.size()); }
        const Orvik::DataModel::Objects::IConstParamInfo* GetAt(int index) const override {
            return m_owner.m_infos[static_cast<std::size_t>(index)].get();
        }

    private:
        COutputCore& m_owner;
    };
    std::vector<std::string> m_names;
    std::vector<std::unique_ptr<Orvik::DataModel::Objects::CParamInfo>> m_infos;
    CList m_list{*this};
};

// A counted host object (a page site, a UI callback): its own reference is the first.
template <class Interface> class TCountedHostObject : public Interface {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (riid == IID_IUnknown || riid == InterfaceId()) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }
    ULONG references = 1;

protected:
    virtual const IID& InterfaceId() const = 0;
};

// A host's page site that records the status it is told.
class CRecordingPageSite : public TCountedHostObject<IPropertyPageSite> {
public:
    STDMETHODIMP OnStatusChange(DWORD flags) override {
        statuses.push_back(flags);
        return S_OK;
    }
    STDMETHODIMP GetLocaleID(LCID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetPageContainer(IUnknown**) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(tagMSG*) override { return E_NOTIMPL; }
    std::vector<DWORD> statuses;

protected:
    const IID& InterfaceId() const override { return IID_IPropertyPageSite; }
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

// A property page of the product made through the module's class factory, as a host makes it, with
// one reference; null when the factory makes none.
inline IPropertyPage* NewPageThroughClassFactory() {
    int count = 0;
    const CFactoryTemplate* templates = OrvikExt::DXPlugin::GetClassTemplates(count);
    IClassFactory* factory = nullptr;
    if (FAILED(AMovieDllGetClassObject(templates, count,
                                       OrvikExt::DXPlugin::GetPluginProduct().GetPropertyPageClassId(),
                                       IID_IClassFactory, reinterpret_cast<void**>(&factory))))
        return nullptr;
    IPropertyPage* page = nullptr;
    factory->CreateInstance(nullptr, IID_IPropertyPage, reinterpret_cast<void**>(&page));
    factory->Release();
    return page;
}

// The whole content of a stream, read from its start.
inline std::vector<BYTE> StreamBytes(IStream* stream) {
    STATSTG statistics{};
    stream->Stat(&statistics, STATFLAG_NONAME);
    std::vector<BYTE> bytes(static_cast<std::size_t>(statistics.cbSize.QuadPart));
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    return bytes;
}

// The filter's state as a host saves it in its project, through IPersistStream, into `bytes`.
inline HRESULT SaveState(IUnknown& filter, std::vector<BYTE>& bytes) {
    IPersistStream* persist = nullptr;
    if (FAILED(filter.QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist))))
        return E_NOINTERFACE;
    IStream* stream = SHCreateMemStream(nullptr, 0);
    HRESULT result = E_OUTOFMEMORY;
    if (stream != nullptr) {
        result = persist->Save(stream, TRUE);
        if (SUCCEEDED(result))
            bytes = StreamBytes(stream);
        stream->Release();
    }
    persist->Release();
    return result;
}

// Restores the filter from a saved state, as a host opening its project does.
inline HRESULT LoadState(IUnknown& filter, const std::vector<BYTE>& bytes) {
    IPersistStream* persist = nullptr;
    if (FAILED(filter.QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist))))
        return E_NOINTERFACE;
    IStream* stream = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
    HRESULT result = E_OUTOFMEMORY;
    if (stream != nullptr) {
        result = persist->Load(stream);
        stream->Release();
    }
    persist->Release();
    return result;
}

// The product's factory presets in their order, each with the values of parameters 1 to 12
// (Precision ... Stereo Mode) in the parameters' own units.
struct SFactoryPreset {
    const char* name;
    std::array<float, 12> values;
};
inline constexpr SFactoryPreset kFactoryPresets[] = {
    {"Default", {5, 100, 0, 300, 0, -120, 0, 0, 0, 0, 0, 0}},
    {"Fast Response", {4, 200, 0, 100, 20, -120, 0, 0, 0, 0, 0, 0}},
    {"High Resolution", {8, 50, 0, 1000, 0, -120, 0, 0, 0, 0, 0, 0}},
    {"Mix Reference", {7, 100, 0, 2000, 6, -120, 0, 3, 0, 0, 0, 0}},
    {"Mid-Side", {5, 100, 0, 300, 0, -120, 0, 0, 0, 0, 0, 2}},
    {"Mono Sum", {5, 100, 0, 300, 0, -120, 0, 0, 0, 0, 0, 1}},
};

// Sets the filter's parameters 1 to `values.size()` each to the end of its range away from its value
// in `values`, so that setting `values` afterwards is seen to change every one of them; fails when
// a value lies outside its parameter's range or a parameter refuses the end of its range.
inline testing::AssertionResult SetParamsAwayFrom(IUnknown& filter, std::span<const float> values) {
    IMediaParams* params = nullptr;
    IMediaParamInfo* infos = nullptr;
    filter.QueryInterface(IID_IMediaParams, reinterpret_cast<void**>(&params));
    filter.QueryInterface(IID_IMediaParamInfo, reinterpret_cast<void**>(&infos));
    testing::AssertionResult result = params != nullptr && infos != nullptr
                                          ? testing::AssertionSuccess()
                                          : testing::AssertionFailure() << "the filter has no media parameters";
    for (DWORD param = 1; result && param <= values.size(); ++param) {
        MP_PARAMINFO info{};
        const float target = values[param - 1];
        if (FAILED(infos->GetParamInfo(param, &info)) || target < info.mpdMinValue || target > info.mpdMaxValue)
            result = testing::AssertionFailure() << "param " << param << " has no range holding " << target;
        else if (FAILED(params->SetParam(param, target == info.mpdMaxValue ? info.mpdMinValue : info.mpdMaxValue)))
            result = testing::AssertionFailure() << "param " << param << " refuses an end of its range";
    }
    if (params != nullptr)
        params->Release();
    if (infos != nullptr)
        infos->Release();
    return result;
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

// A sine streamed into a graph's source as 16-bit stereo, in blocks of 1024 frames, each block
// continuing the phase of the one before.
class CToneWriter {
public:
    static constexpr int kBlockFrames = 1024;
    static constexpr LONG kBlockBytes = 2 * sizeof(std::int16_t) * kBlockFrames;

    CToneWriter(double frequency, int rate) : m_frequency(frequency), m_rate(rate) {}

    // `frames` frames, in whole blocks, of the sine at `level` of full scale on the left channel
    // and on the right one unless `leftOnly`; stops at the first block the source does not take
    // with S_OK and returns its result.
    HRESULT Deliver(Platform::CGraphSourceFilter& source, int frames, double level, bool leftOnly = false) {
        for (int done = 0; done < frames; done += kBlockFrames) {
            std::array<std::int16_t, 2 * kBlockFrames> values{};
            for (int i = 0; i < kBlockFrames; ++i, ++m_frame) {
                const double phase =
                    2.0 * std::numbers::pi * m_frequency * static_cast<double>(m_frame) / static_cast<double>(m_rate);
                const auto sample = static_cast<std::int16_t>(32767.0 * level * std::sin(phase));
                values[2 * static_cast<std::size_t>(i)] = sample;
                values[2 * static_cast<std::size_t>(i) + 1] = leftOnly ? std::int16_t{0} : sample;
            }
            const HRESULT result = source.DeliverBlock(values.data(), kBlockBytes, nullptr, nullptr, 0);
            if (result != S_OK)
                return result;
        }
        return S_OK;
    }

private:
    double m_frequency;
    int m_rate;
    std::int64_t m_frame = 0;
};

} // namespace OrvikTest
