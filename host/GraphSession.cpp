// One run of the plug-in filter in the host's in-process graph.
#include "GraphSession.h"

#include "ComPointers.h"
#include "SampleLayout.h"

#include "Orvik/Audio/Plugin/AudioPluginModel.h"
#include "Orvik/Audio/Plugin/MIDICCSetting.h"
#include "Orvik/Audio/Plugin/MIDIController.h"
#include "Orvik/Audio/Plugin/PluginGUI.h"
#include "Orvik/Core/WorkCommand.h"
#include "Orvik/Math/Function.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace SondrelHost {

namespace {

// Reference time counts 100-ns units.
constexpr std::int64_t kReferenceUnitsPerSecond = 10000000;
// Buffers of the source's allocator: one being filled while the filter holds the other.
constexpr LONG kSourceBuffers = 2;

// Stops at the terminator or at `capacity`, whichever comes first, so a fixed-size field filled to
// its end is not read past. Each code unit from 0x80 up becomes one '?', and labels are later
// looked up in this narrowed form.
std::string FromWide(const WCHAR* text, std::size_t capacity) {
    std::string narrow;
    for (std::size_t i = 0; i < capacity && text[i] != 0; ++i)
        narrow += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    return narrow;
}

MP_CURVE_TYPE CurveOf(EEnvelopeShape shape) {
    switch (shape) {
    case EEnvelopeShape::Jump:
        return MP_CURVE_JUMP;
    case EEnvelopeShape::Linear:
        return MP_CURVE_LINEAR;
    case EEnvelopeShape::Square:
        return MP_CURVE_SQUARE;
    case EEnvelopeShape::InverseSquare:
        return MP_CURVE_INVSQUARE;
    case EEnvelopeShape::Sine:
        return MP_CURVE_SINE;
    }
    // Reached only by a value outside the cases above, which is then treated as linear.
    return MP_CURVE_LINEAR;
}

// 0.25 s gives 2,500,000 units. Rounding, not truncation, keeps a product that falls just under a
// whole unit from coming out one unit early.
REFERENCE_TIME SecondsToReferenceTime(double seconds) {
    return static_cast<REFERENCE_TIME>(std::llround(seconds * static_cast<double>(kReferenceUnitsPerSecond)));
}

// The host's time converter: its ticks are samples, so a conversion only changes the format.
class CSampleTicksConverter final : public Platform::TComObject<IMfxTimeConverter, IID_IMfxTimeConverter> {
public:
    // The number itself stays as it is: a time of 48000 ticks becomes 48000 samples. On a null
    // pointer or another format nothing is changed.
    STDMETHODIMP ConvertMfxTime(MFX_TIME* time, LONG targetFormat) override {
        if (time == nullptr)
            return E_POINTER;
        if (targetFormat != MFX_TIME_SAMPLES && targetFormat != MFX_TIME_TICKS)
            return E_INVALIDARG;
        time->timeFormat = targetFormat;
        return S_OK;
    }
};

// The host's queue of events handed to QueueEvents. The plug-in only reads it, so beyond
// IUnknown it answers no interface to a query.
class CSessionEventQueue final : public Platform::TComObject<IMfxEventQueue, IID_IUnknown> {
public:
    // The queue owns its events, so they stay valid for as long as someone holds a reference to
    // the queue, even after the call that handed it over.
    explicit CSessionEventQueue(std::vector<MFX_EVENT> events) : m_events(std::move(events)) {}
    STDMETHODIMP GetCount(int* count) override {
        if (count == nullptr)
            return E_POINTER;
        *count = static_cast<int>(m_events.size());
        return S_OK;
    }
    // Valid indexes run from 0 to the count less one. Any other index gets E_FAIL and leaves
    // `event` untouched.
    STDMETHODIMP GetAt(int index, MFX_EVENT* event) override {
        if (event == nullptr)
            return E_POINTER;
        if (index < 0 || static_cast<std::size_t>(index) >= m_events.size())
            return E_FAIL;
        *event = m_events[static_cast<std::size_t>(index)];
        return S_OK;
    }

private:
    std::vector<MFX_EVENT> m_events;
};

// Deletes a curve copy that the filter's factory made.
struct SFunctionDeleter {
    // A shared_ptr with a deleter calls it even for a null pointer, and delete accepts null.
    void operator()(const Orvik::Math::IFunction* function) const { delete function; }
};

} // namespace

// What one connection needs, made and dropped as a unit. The members are destroyed in reverse
// order: the host gives up its references to sink and source first, while the graph still holds
// its own on the filters added to it, and the graph goes last.
struct CGraphSession::SGraph {
    SGraph(const CMediaType& type, LONG bufferBytes, IStreamConsumer* consumer)
        : source(type, bufferBytes, kSourceBuffers), sink(consumer) {}
    THeldObject<Platform::CInProcessGraph> graph;
    THeldObject<Platform::CGraphSourceFilter> source;
    THeldObject<CStreamSinkFilter> sink;
};

// The consumer is not owned. Each Connect hands it to a new sink, so it has to outlive the
// session.
CGraphSession::CGraphSession(IStreamConsumer* consumer) : m_consumer(consumer) {}

CGraphSession::~CGraphSession() {
    // Streaming has to end before the graph and its filters are taken apart.
    Stop();
    // The graph disconnects and releases its filters; then the session's own reference goes.
    m_graph.reset();
    if (m_filter != nullptr)
        m_filter->Release();
}

// A non-null result carries a reference that the caller has to release. Null stands both for a
// missing filter and for an interface it does not answer.
template <class Interface> Interface* CGraphSession::Query(const IID& iid) {
    Interface* pointer = nullptr;
    if (m_filter == nullptr || FAILED(m_filter->QueryInterface(iid, reinterpret_cast<void**>(&pointer))))
        return nullptr;
    return pointer;
}

// Makes the filter and copies the descriptions of its parameters, on which all later lookups by
// label rest. Call it once per session, before the other methods: it overwrites the filter pointer
// and only appends to the list. If it fails after the filter was made, the destructor still
// releases the filter.
bool CGraphSession::CreateFilter(CPluginModule& module, std::string& error) {
    TReleasing<IClassFactory> factory;
    HRESULT result = module.GetClassFactory(kAnalyzerFilterClass, factory.Out());
    if (FAILED(result)) {
        error = "the module serves no analyzer filter class: " + ResultText(result);
        return false;
    }
    result = factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&m_filter));
    if (FAILED(result) || m_filter == nullptr) {
        m_filter = nullptr;
        error = "the filter's class factory failed: " + ResultText(result);
        return false;
    }

    TReleasing<IMediaParamInfo> info;
    if (FAILED(m_filter->QueryInterface(IID_IMediaParamInfo, info.OutVoid()))) {
        error = "the filter has no media parameters";
        return false;
    }
    // The result of GetParamCount is not checked; starting at 0 leaves the session without
    // parameters if no count is stored.
    DWORD count = 0;
    info->GetParamCount(&count);
    for (DWORD i = 0; i < count; ++i) {
        MP_PARAMINFO description{};
        // One failed description ends the whole call. Skipping it would shift the later entries,
        // and the position in m_params is the index handed back to the filter.
        if (FAILED(info->GetParamInfo(i, &description))) {
            error = "the filter cannot describe its parameter " + std::to_string(i);
            return false;
        }
        // 32 is the length of both text fields in MP_PARAMINFO.
        m_params.push_back({FromWide(description.szLabel, 32), FromWide(description.szUnitText, 32),
                            description.mpdMinValue, description.mpdMaxValue, description.mpdNeutralValue});
    }
    return true;
}

// Saves into a growing memory stream and then copies that into `bytes`. The filter must have been
// created, as the pointer is used without a check. If Save itself fails, `bytes` keeps its old
// content.
bool CGraphSession::SaveState(std::vector<BYTE>& bytes, std::string& error) {
    TReleasing<IPersistStream> persist;
    if (FAILED(m_filter->QueryInterface(IID_IPersistStream, persist.OutVoid()))) {
        error = "the filter cannot save its state";
        return false;
    }
    IStream* stream = SHCreateMemStream(nullptr, 0);
    if (stream == nullptr) {
        error = "out of memory";
        return false;
    }
    // TRUE tells the filter to clear its dirty flag, so it counts as saved from here on.
    HRESULT result = persist->Save(stream, TRUE);
    ULARGE_INTEGER size{};
    LARGE_INTEGER zero{};
    if (SUCCEEDED(result))
        result = stream->Seek(zero, STREAM_SEEK_END, &size);
    if (SUCCEEDED(result)) {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        ULONG read = 0;
        result = stream->Seek(zero, STREAM_SEEK_SET, nullptr);
        if (SUCCEEDED(result) && !bytes.empty())
            result = stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
        // A stream may report success for a short read. If 300 bytes were saved and 200 arrive,
        // the state is incomplete and the call fails.
        if (SUCCEEDED(result) && read != bytes.size())
            result = E_FAIL;
    }
    stream->Release();
    if (FAILED(result)) {
        error = "the filter failed to save its state: " + ResultText(result);
        return false;
    }
    return true;
}

// The counterpart of SaveState, which also needs a created filter.
bool CGraphSession::LoadState(const std::vector<BYTE>& bytes, std::string& error) {
    TReleasing<IPersistStream> persist;
    if (FAILED(m_filter->QueryInterface(IID_IPersistStream, persist.OutVoid()))) {
        error = "the filter cannot load a state";
        return false;
    }
    // The stream works on its own copy of the bytes and starts at position 0, so the caller's
    // vector is not tied to it.
    IStream* stream = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
    if (stream == nullptr) {
        error = "out of memory";
        return false;
    }
    const HRESULT result = persist->Load(stream);
    stream->Release();
    if (FAILED(result)) {
        // The plug-in answers E_FAIL for a document it cannot read as its own.
        error = "the filter refused the state: " +
                (result == E_FAIL ? std::string("E_FAIL: not a saved state of this plug-in") : ResultText(result));
        return false;
    }
    return true;
}

// The comparison is exact, including case. Where two parameters share a label, the one with the
// lower index is found.
int CGraphSession::FindParam(const std::string& label) const {
    for (std::size_t i = 0; i < m_params.size(); ++i) {
        if (m_params[i].label == label)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {
// Lists the valid names so the user can correct the label; with Gain and Mix the text ends in: its
// parameters are "Gain", "Mix".
std::string UnknownParam(const std::string& label, const std::vector<SParamDescription>& params) {
    std::string text = "the plug-in has no parameter '" + label + "'; its parameters are";
    for (std::size_t i = 0; i < params.size(); ++i)
        text += (i == 0 ? " \"" : ", \"") + params[i].label + "\"";
    return text;
}
} // namespace

// Turns a label into the filter's index and fetches the interface that takes it. `index` is -1 for
// an unknown label, and the result is then null with `error` set. A non-null result carries a
// reference, which GetParam, SetParam and AddEnvelope each release right after their one call.
IMediaParams* CGraphSession::MediaParamsOf(const std::string& label, int& index, std::string& error) {
    index = FindParam(label);
    IMediaParams* params = index >= 0 ? Query<IMediaParams>(IID_IMediaParams) : nullptr;
    if (params == nullptr)
        error = UnknownParam(label, m_params);
    return params;
}

bool CGraphSession::GetParam(const std::string& label, float& value, std::string& error) {
    int index = -1;
    IMediaParams* params = MediaParamsOf(label, index, error);
    if (params == nullptr)
        return false;
    const HRESULT result = params->GetParam(static_cast<DWORD>(index), &value);
    params->Release();
    if (FAILED(result))
        error = "cannot read '" + label + "': " + ResultText(result);
    return SUCCEEDED(result);
}

bool CGraphSession::SetParam(const std::string& label, double value, std::string& error) {
    int index = -1;
    IMediaParams* params = MediaParamsOf(label, index, error);
    if (params == nullptr)
        return false;
    // The value is narrowed to the filter's float type but not clamped to the described range;
    // whether it is acceptable is the filter's decision, seen in the result.
    const HRESULT result = params->SetParam(static_cast<DWORD>(index), static_cast<MP_DATA>(value));
    params->Release();
    if (FAILED(result))
        error = "the filter refused '" + label + "': " + ResultText(result);
    return SUCCEEDED(result);
}

bool CGraphSession::AddEnvelope(const SEnvelopeSetting& envelope, std::string& error) {
    int index = -1;
    IMediaParams* params = MediaParamsOf(envelope.name, index, error);
    if (params == nullptr)
        return false;
    // The envelope is one segment. From 1.5 s to 2 s it runs from 15,000,000 to 20,000,000 units.
    MP_ENVELOPE_SEGMENT segment{};
    segment.rtStart = SecondsToReferenceTime(envelope.startSeconds);
    segment.rtEnd = SecondsToReferenceTime(envelope.endSeconds);
    segment.valStart = static_cast<MP_DATA>(envelope.fromValue);
    segment.valEnd = static_cast<MP_DATA>(envelope.toValue);
    segment.iCurve = CurveOf(envelope.shape);
    // The standard flag makes the segment start at valStart; other flags would start it at the
    // parameter's current or neutral value.
    segment.flags = MPF_ENVLP_STANDARD;
    const HRESULT result = params->AddEnvelope(static_cast<DWORD>(index), 1, &segment);
    params->Release();
    if (FAILED(result))
        error = "the filter refused the envelope of '" + envelope.name + "': " + ResultText(result);
    return SUCCEEDED(result);
}

// Binds one controller to one parameter over the parameter's whole range. The label is checked
// first, so a misspelt name is reported as such even when the plug-in offers no controller.
bool CGraphSession::MapMidiInput(const SMidiMapping& mapping, std::string& error) {
    const int index = FindParam(mapping.name);
    if (index < 0) {
        error = UnknownParam(mapping.name, m_params);
        return false;
    }
    const Orvik::Audio::Plugin::IPluginGUIConnections* connections = GetConnections();
    Orvik::Audio::Plugin::IMIDIController* controller =
        connections != nullptr ? connections->GetMIDIController() : nullptr;
    // With no connections the controller is null as well, so the first test also guards the use of
    // `connections` in the second.
    if (controller == nullptr || connections->GetUseGlobalInputCCs() == nullptr) {
        error = "the plug-in offers no MIDI controller";
        return false;
    }
    Orvik::Containers::IVector<Orvik::Audio::Plugin::IMIDICCSetting>& settings = controller->GetInputCCSettings();
    // The settings share the index of the parameters but cover only the inputs. With four
    // settings, indexes 0 to 3 can be mapped, and index 4 is an output.
    Orvik::Audio::Plugin::IMIDICCSetting* setting = index < settings.GetCount() ? settings.GetAt(index) : nullptr;
    if (setting == nullptr) {
        error = "'" + mapping.name + "' is an output of the plug-in and takes no MIDI input";
        return false;
    }
    // Turns the global controller settings off, so that the plug-in's own settings, filled in
    // below, are the ones in use.
    connections->GetUseGlobalInputCCs()->SetValue(false);
    const SParamDescription& param = m_params[static_cast<std::size_t>(index)];
    setting->SetChannel(mapping.channel);
    setting->SetController(mapping.controller);
    setting->SetMin(param.minimum);
    setting->SetMax(param.maximum);
    // Enabled last, so the setting is complete before it takes effect.
    setting->SetEnabled(true);
    return true;
}

// Connects the filter as a soft synth, starts it, and then hands over all events in one queue.
// Connection and start happen even for an empty list.
bool CGraphSession::QueueMidiControlChanges(const std::vector<SMidiControlChange>& changes, double sampleRate,
                                            std::string& error) {
    TReleasing<IMfxSoftSynth> synth;
    if (FAILED(m_filter->QueryInterface(IID_IMfxSoftSynth, synth.OutVoid()))) {
        error = "the filter is not registered as a soft synth, so it takes no MIDI";
        return false;
    }
    auto* converter = new CSampleTicksConverter;
    // The host's own reference keeps the converter alive through the call. After the Release it
    // lives only as long as the synth holds it; the event queue below is handled in the same way.
    converter->AddRef();
    HRESULT result = synth->ConnectSoftSynth(converter);
    converter->Release();
    if (SUCCEEDED(result))
        result = synth->OnStart(0);
    if (FAILED(result)) {
        error = "the filter refused the MIDI connection: " + ResultText(result);
        return false;
    }
    // Besides saving work, this return protects the call of back() below, which needs at least one
    // event.
    if (changes.empty())
        return true;
    // A host hands its events in time order.
    std::vector<SMidiControlChange> ordered = changes;
    // The stable sort keeps changes with equal times in the order given, so of two values for one
    // controller at the same moment the later one still comes second.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const SMidiControlChange& a, const SMidiControlChange& b) { return a.seconds < b.seconds; });
    std::vector<MFX_EVENT> events;
    for (const SMidiControlChange& change : ordered) {
        MFX_EVENT event{};
        // Event times are sample positions: 0.5 s at 48000 Hz is 24000. The cap is the largest
        // LONG, about 12.4 hours at that rate; without it a later time would wrap in the cast.
        event.time = static_cast<LONG>(std::min(std::llround(change.seconds * sampleRate), 0x7FFFFFFFLL));
        // Channels count from 1 in the host's settings and from 0 in the event, so 1 becomes 0 and
        // 16 becomes 15.
        event.channel = static_cast<BYTE>(change.channel - 1);
        event.type = MFX_EVENT_CONTROL_CHANGE;
        event.controller = static_cast<BYTE>(change.controller);
        event.value = static_cast<BYTE>(change.value);
        events.push_back(event);
    }
    // Read before the move below empties the vector.
    const LONG lastTime = events.back().time;
    auto* queue = new CSessionEventQueue(std::move(events));
    queue->AddRef();
    result = synth->QueueEvents(0, lastTime, queue);
    queue->Release();
    if (FAILED(result)) {
        error = "the filter refused the MIDI events: " + ResultText(result);
        return false;
    }
    return true;
}

// Builds a fresh graph of source, filter and sink and connects it from front to back. It needs a
// created filter, and has to succeed before Start. Each call replaces the earlier graph, while the
// filter itself stays the same.
bool CGraphSession::Connect(const WAVEFORMATEX& format, int blockFrames, std::string& error) {
    m_format = format;
    m_frameBytes = std::max<LONG>(format.nBlockAlign, 1);
    // A block of 512 frames at 8 bytes per frame needs a buffer of 4096 bytes.
    const LONG bufferBytes = static_cast<LONG>(blockFrames) * format.nBlockAlign;
    // Stays null until both connections stand, so after a failure EndStream reports that the graph
    // is not connected.
    m_source = nullptr;
    m_graph = std::make_unique<SGraph>(Platform::MakeAudioMediaType(format), bufferBytes, m_consumer);
    SGraph& graph = *m_graph;
    // All three filters must be in the graph before it can connect their pins. The chain stops at
    // the first one refused.
    if (FAILED(graph.graph->AddFilter(graph.source.Get(), u"Source")) ||
        FAILED(graph.graph->AddFilter(m_filter, u"Analyzer")) ||
        FAILED(graph.graph->AddFilter(graph.sink.Get(), u"Sink"))) {
        error = "cannot build the filter graph";
        return false;
    }
    TReleasing<IPin> input;
    TReleasing<IPin> output;
    if (FAILED(m_filter->FindPin(u"Input", input.Out())) || FAILED(m_filter->FindPin(u"Output", output.Out()))) {
        error = "the filter lacks its \"Input\" or \"Output\" pin";
        return false;
    }
    // The complete type is offered as it is, so a refusal is the filter's own answer to it.
    const CMediaType type = Platform::MakeAudioMediaType(format);
    // The input side comes first, because a transform filter can generally offer an output type
    // only once its input type is settled.
    HRESULT result = graph.graph->Connect(graph.source->OutputPin(), input.Get(), &type);
    if (FAILED(result)) {
        error = "the filter refused the input format: " + ResultText(result);
        return false;
    }
    // No type is given here; the filter's output and the sink settle it between themselves.
    result = graph.graph->Connect(output.Get(), graph.sink->InputPin());
    if (FAILED(result)) {
        error = "cannot connect the filter's output: " + ResultText(result);
        return false;
    }
    m_source = graph.source.Get();
    return true;
}

// Requires a successful Connect, as the graph is used without a check. Pausing first lets the
// filters prepare their buffers before Run starts them at time 0.
bool CGraphSession::Start(std::string& error) {
    HRESULT result = m_graph->graph->Pause();
    if (SUCCEEDED(result))
        result = m_graph->graph->Run(0);
    if (FAILED(result)) {
        error = "the graph failed to start: " + ResultText(result);
        return false;
    }
    // Error texts name the frame of a block, so the count starts again with each run.
    m_position = 0;
    return true;
}

// Puts a block already in memory into the callback form that DeliverRead takes: the callback fills
// the buffer it is given and returns a number of frames.
bool CGraphSession::Deliver(const BYTE* bytes, int frames, std::string& error) {
    std::int64_t delivered = 0;
    return DeliverRead(
        [&](BYTE* buffer, int capacity) {
            // Only a block that fits is copied, so the buffer is not overrun. The frame count goes
            // back unchanged in either case.
            if (frames > 0 && frames <= capacity)
                std::memcpy(buffer, bytes, static_cast<std::size_t>(frames) * m_format.nBlockAlign);
            return static_cast<std::int64_t>(frames);
        },
        delivered, error);
}

// The position moves on only after a success, so the error names the first frame of the failing
// block. With blocks of 512, a failure of the third one reads "at frame 1024".
bool CGraphSession::Delivered(HRESULT result, std::int64_t frames, std::string& error) {
    if (FAILED(result)) {
        error = "the filter failed on the block at frame " + std::to_string(m_position) + ": " + ResultText(result);
        return false;
    }
    // A count of zero or below leaves the position where it is.
    if (frames > 0)
        m_position += frames;
    return true;
}

// Returns false in every case, so a caller can set the error and leave in one statement.
bool CGraphSession::NotConnected(std::string& error) {
    error = "the graph is not connected";
    return false;
}

// As with the editor, the interface is released on return and the pointer holds no reference. It
// is fetched anew at each use instead of being stored.
const Orvik::Audio::Plugin::IPluginGUIConnections* CGraphSession::GetConnections() {
    TReleasing<IDXCustomData> custom;
    if (m_filter == nullptr || FAILED(m_filter->QueryInterface(IID_IDXCustomData, custom.OutVoid())))
        return nullptr;
    return static_cast<const Orvik::Audio::Plugin::IPluginGUIConnections*>(custom->GetGUIConnections());
}

Orvik::Audio::Plugin::ICurveFactories* CGraphSession::GetCurveFactories(std::string& error) {
    const Orvik::Audio::Plugin::IPluginGUIConnections* connections = GetConnections();
    Orvik::Audio::Plugin::ICurveFactories* factories =
        connections != nullptr ? connections->GetCurveFactories() : nullptr;
    if (factories == nullptr)
        error = "the filter offers no curves";
    return factories;
}

Orvik::Audio::Plugin::IAudioPluginModel* CGraphSession::GetPluginModel(std::string& error) {
    const Orvik::Audio::Plugin::IPluginGUIConnections* connections = GetConnections();
    Orvik::Audio::Plugin::IAudioPluginModel* models = connections != nullptr ? connections->GetPluginModel() : nullptr;
    if (models == nullptr)
        error = "the filter offers no data model";
    return models;
}

bool CGraphSession::SetModelParam(const std::string& id, double value, std::string& error) {
    Orvik::Audio::Plugin::IAudioPluginModel* models = GetPluginModel(error);
    Orvik::SkinEngine::ISkinModel* model = models != nullptr ? models->GetModel() : nullptr;
    // Covers a missing data model as well as one without a skin model, and replaces the text that
    // GetPluginModel may have set.
    if (model == nullptr) {
        error = "the plug-in has no model of its own, so no '" + id + "' (its model file is missing or failed)";
        return false;
    }
    // The model's objects and links are touched only on the model thread.
    bool found = false;
    // The command refers to this method's locals, which works because InvokeSync waits for it to
    // run before the method goes on.
    Orvik::Core::TWorkCommand set([&] {
        if (Orvik::SkinEngine::IParam* param = model->GetObjects()->FindParam(id.c_str())) {
            param->SetValue(static_cast<float>(value));
            found = true;
        }
    });
    if (!model->GetThreadInvoker()->InvokeSync(&set, false)) {
        error = "the plug-in's model thread did not run the change of '" + id + "'";
        return false;
    }
    // `found` was set on the model thread; it is read only after InvokeSync has reported that the
    // command ran.
    if (!found)
        error = "the plug-in's model has no param '" + id + "'";
    return found;
}

// Copies each curve the filter can make at the moment of the call. Missing factories and curves
// that cannot be made are skipped, so a position in the result need not match the factory's index.
// An empty list has its reason in `error` only when the factories themselves are missing.
std::vector<SNamedCurve> CGraphSession::ReadCurves(std::string& error) {
    std::vector<SNamedCurve> curves;
    Orvik::Audio::Plugin::ICurveFactories* factories = GetCurveFactories(error);
    if (factories == nullptr)
        return curves;
    for (int i = 0; i < factories->GetCount(); ++i) {
        const auto* factory = factories->GetAt(i);
        if (factory == nullptr)
            continue;
        // The closure below shares ownership, so the curve remains usable after this method
        // returns and is deleted with its last copy. The function comes from the plug-in, so drop
        // the curves before its module is unloaded.
        std::shared_ptr<const Orvik::Math::IFunction> function(factory->CreateValue(), SFunctionDeleter{});
        if (function == nullptr)
            continue;
        const Orvik::DataModel::Objects::IConstCurveInfo& info = factory->GetInfo();
        curves.push_back({info.GetName(), [function](float x) { return function->GetValue(x); },
                          info.GetXInfo().GetMin(), info.GetXInfo().GetMax()});
    }
    return curves;
}

// Tells the filter that no more blocks follow. The source is set only by a successful Connect,
// hence the check.
bool CGraphSession::EndStream(std::string& error) {
    if (m_source == nullptr)
        return NotConnected(error);
    const HRESULT result = m_source->DeliverEndOfStream();
    if (FAILED(result)) {
        error = "the filter failed at the end of the stream: " + ResultText(result);
        return false;
    }
    return true;
}

// Does nothing before the first Connect. The graph object is kept; only the destructor or another
// Connect takes it down.
void CGraphSession::Stop() {
    if (m_graph != nullptr)
        m_graph->graph->Stop();
}

} // namespace SondrelHost
