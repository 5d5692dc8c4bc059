// The filter object: COM identity, construction and teardown, format negotiation, the audio path
// from a received sample to the delivered one, the tail, state changes, property pages, the
// host-state stream and the static presets. The soft synth's MIDI is in DXPlugMIDI.cpp.
#include "OrvikExt/DXPlugin/DXPlug.h"

#include "OrvikExt/DXPlugin/ClassTemplates.h"
#include "OrvikExt/DXPlugin/HostStateStream.h"
#include "OrvikExt/DXPlugin/Instrument.h"
#include "OrvikExt/DXPlugin/MediaFormat.h"
#include "OrvikExt/DXPlugin/PluginProduct.h"
#include "OrvikExt/DXPlugin/Registration.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace OrvikExt::DXPlugin {

namespace {

// The host's flag of a sample that keeps its own not-yet-written state, with a reference; null
// when the sample has none.
IHostSampleFlag* QueryHostFlag(IMediaSample* sample) {
    IHostSampleFlag* flag = nullptr;
    if (FAILED(sample->QueryInterface(IID_IHostSampleFlag, reinterpret_cast<void**>(&flag))))
        return nullptr;
    return flag;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and teardown.

CDXPlug::CDXPlug(LPUNKNOWN outer, HRESULT* result, const AMOVIESETUP_FILTER* setup, REFCLSID propertyPageClassId,
                 Orvik::Audio::DSP::IFilter* core, Orvik::Audio::Plugin::IPluginGUI* editor, double refreshRate,
                 const Orvik::DataModel::Objects::IConstProductInfo* productInfo)
    : CDXPlugProcessor(result, core, refreshRate, editor, productInfo),
      CBaseFilter(nullptr, outer, static_cast<CCritSec*>(this), *setup->clsID, result),
      CPersistStream(CBaseFilter::GetOwner(), result), m_inputPin(this, result), m_outputPin(this, result),
      m_setup(setup), m_propertyPageClassId(propertyPageClassId) {
    // Both collections are built even when a base class has already reported a failure; connecting
    // them is what depends on *result. The output values follow the writable parameters in the
    // media numbering: "Bypass" plus 4 inputs makes the first output media parameter 5.
    Orvik::Audio::Plugin::CAudioPluginInternals& internals = GetInternals();
    m_writableParams = std::make_unique<CDXParamsAdapter>(internals.GetInputParamsInfo());
    const auto& outputInfos = internals.GetFilter().GetOutputParamsInfo();
    m_outputParams = std::make_unique<CConstDXParamsAdapter>(
        outputInfos, static_cast<DWORD>(internals.GetInputParamsInfo().GetCount()));
    if (result == nullptr || SUCCEEDED(*result)) {
        // The media parameters put "Bypass" in front of the core's inputs themselves.
        const auto& coreInputInfos = internals.GetFilter().GetInputParamsInfo();
        // A failure here does not fail the filter. The adapters then stay unconnected (reads give
        // 0, writes are dropped) and blocks are processed without envelope segments.
        if (SUCCEEDED(CMediaParams::Create(CBaseFilter::GetOwner(), this, coreInputInfos, outputInfos,
                                           m_mediaParamsObject))) {
            m_mediaParams = m_mediaParamsObject.get();
            m_writableParams->Connect(m_mediaParams);
            m_outputParams->Connect(m_mediaParams);
            // The link runs both ways: the adapters forward reads and writes to the media
            // parameters, which need the adapters to announce changed values.
            m_mediaParams->SetAdapters(m_writableParams.get(), m_outputParams.get());
        }
        internals.ConnectHost(m_writableParams.get(), m_outputParams.get());
        int count = 0;
        const CFactoryTemplate* templates = GetClassTemplates(count);
        m_softSynth = AreTemplatesRegisteredAsSoftSynths(templates, count);
    }
    m_instrument = new (std::nothrow) CInstrument();
    if (m_instrument == nullptr) {
        if (result != nullptr)
            *result = E_OUTOFMEMORY;
        return;
    }
    // The filter's own reference, given back in the destructor.
    m_instrument->AddRef();
    // Turns another success code from the bases into plain S_OK; an earlier failure is left as it
    // is.
    if (result != nullptr && SUCCEEDED(*result))
        *result = S_OK;
}

CDXPlug::~CDXPlug() {
    // The internals were given plain pointers to the two collections by ConnectHost, and the media
    // parameters by SetAdapters. Both users therefore go first, and the collections are reset
    // last.
    GetInternals().DisconnectHost();
    m_mediaParams = nullptr;
    m_mediaParamsObject.reset();
    if (m_instrument != nullptr)
        m_instrument->Release();
    m_instrument = nullptr;
    ReleaseHostInterfaces();
    if (m_outputPort != nullptr)
        m_outputPort->Release();
    m_outputPort = nullptr;
    m_outputParams.reset();
    m_writableParams.reset();
}

CUnknown* CreateDXPlugFilter(LPUNKNOWN outer, HRESULT* result, Orvik::Audio::DSP::IFilter* core,
                             Orvik::Audio::Plugin::IPluginGUI* editor, double refreshRate,
                             const Orvik::DataModel::Objects::IConstProductInfo& productInfo) {
    bool resetParams = true;
    // The core gets a rate before the filter is built around it, since no format has been
    // negotiated yet.
    core->SetSamplingRate(44100.0, resetParams);
    auto* filter =
        new (std::nothrow) CDXPlug(outer, result, &GetFilterSetupData(), GetPluginProduct().GetPropertyPageClassId(),
                                   core, editor, refreshRate, &productInfo);
    if (filter == nullptr) {
        // No filter exists to take the core and the editor, so they are deleted here and the
        // caller must not use them after a null return. Deleting a null editor does nothing.
        delete core;
        delete editor;
        if (result != nullptr)
            *result = E_OUTOFMEMORY;
        return nullptr;
    }
    // A filter whose constructor reported a failure is returned too; the caller has to look at
    // *result.
    return filter;
}

// ---------------------------------------------------------------------------------------------
// COM identity.

STDMETHODIMP CDXPlug::NonDelegatingQueryInterface(REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    // The filter's own interfaces are answered first, then those of the media parameters, and the
    // base class gets the rest. GetInterface adds the reference that the caller must release.
    if (riid == IID_ISpecifyPropertyPages)
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), object);
    if (riid == IID_IPersistStream)
        return GetInterface(static_cast<IPersistStream*>(this), object);
    if (riid == IID_IDXCustomData)
        return GetInterface(static_cast<IDXCustomData*>(this), object);
    if (riid == IID_IStaticFilterPreset)
        return GetInterface(static_cast<IStaticFilterPreset*>(this), object);
    // m_softSynth is set in the constructor from the module's registration. Without it both
    // soft-synth interfaces are refused here instead of being passed on to the base class.
    if (riid == IID_IMfxInputPort)
        return m_softSynth ? GetInterface(static_cast<IMfxInputPort*>(static_cast<CDXi*>(this)), object)
                           : E_NOINTERFACE;
    if (riid == IID_IMfxSoftSynth)
        return m_softSynth ? GetInterface(static_cast<IMfxSoftSynth*>(this), object) : E_NOINTERFACE;
    if (m_mediaParams != nullptr) {
        // These interfaces belong to the separate media parameters object. Without that object the
        // queries fall through to the base class.
        if (riid == IID_IMediaParamInfo)
            return GetInterface(static_cast<IMediaParamInfo*>(m_mediaParams), object);
        if (riid == IID_IMediaParams)
            return GetInterface(static_cast<IMediaParams*>(m_mediaParams), object);
        if (riid == IID_IMediaParamsSetUICallback)
            return GetInterface(static_cast<IMediaParamsSetUICallback*>(m_mediaParams), object);
        if (riid == IID_IMediaParamsUICallback)
            return GetInterface(static_cast<IMediaParamsUICallback*>(m_mediaParams), object);
    }
    // No part of the filter is an automation object: a caller that would use the answer as one
    // must get none.
    if (riid == IID_IDispatch)
        return E_NOINTERFACE;
    return CBaseFilter::NonDelegatingQueryInterface(riid, object);
}

CBasePin* CDXPlug::GetPin(int index) {
    // Pin 0 is the input and pin 1 the output, the same numbering as `side` in the format methods.
    if (index == 0)
        return &m_inputPin;
    if (index == 1)
        return &m_outputPin;
    return nullptr;
}

STDMETHODIMP CDXPlug::GetClassID(CLSID* clsid) {
    if (clsid == nullptr)
        return E_POINTER;
    *clsid = *m_setup->clsID;
    return S_OK;
}

STDMETHODIMP CDXPlug::GetPages(CAUUID* pages) {
    if (pages == nullptr)
        return E_POINTER;
    // Zero before the allocation, so a failed call leaves an empty list. The array comes from
    // CoTaskMemAlloc because the COM caller frees it with CoTaskMemFree.
    pages->cElems = 0;
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    if (pages->pElems == nullptr)
        return E_OUTOFMEMORY;
    pages->pElems[0] = m_propertyPageClassId;
    pages->cElems = 1;
    return S_OK;
}

STDMETHODIMP_(void*) CDXPlug::GetGUIConnections() {
    // The pointer travels as void*, so the receiver has to cast it back to exactly
    // IPluginGUIConnections*. No reference is taken here.
    return const_cast<Orvik::Audio::Plugin::IPluginGUIConnections*>(&GetInternals().GetConnections());
}

STDMETHODIMP_(void*) CDXPlug::GetPluginGUI() { return GetInternals().GetGUI(); }

// ---------------------------------------------------------------------------------------------
// Formats.

HRESULT CDXPlug::ValidateFormat(const AM_MEDIA_TYPE* type, int side) {
    // The media type has to pass this check before its format block is read as a WAVEFORMATEX.
    const HRESULT checked = CheckAudioMediaType(type);
    if (FAILED(checked))
        return checked;
    const WAVEFORMATEX format = ReadWaveFormat(*type);
    return side == 0 ? IsValidInputFormat(format) : IsValidOutputFormat(format);
}

HRESULT CDXPlug::ValidateTransform(const AM_MEDIA_TYPE* input, const AM_MEDIA_TYPE* output) {
    if (input == nullptr || output == nullptr)
        return E_POINTER;
    HRESULT result = ValidateFormat(input, 0);
    if (FAILED(result))
        return result;
    result = ValidateFormat(output, 1);
    if (FAILED(result))
        return result;
    const WAVEFORMATEX inputFormat = ReadWaveFormat(*input);
    const WAVEFORMATEX outputFormat = ReadWaveFormat(*output);
    // Both sides are valid alone by now; this compares them as a pair. The rates must be equal, so
    // 44100 in with 48000 out is refused, and the remaining differences are judged by
    // IsValidTransform.
    if (inputFormat.nSamplesPerSec != outputFormat.nSamplesPerSec)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return IsValidTransform(inputFormat, outputFormat);
}

HRESULT CDXPlug::SetFormat(int side, const AM_MEDIA_TYPE* type) {
    CAutoLock lock(this);
    const HRESULT result = ValidateFormat(type, side);
    if (FAILED(result))
        return result;
    SetSideFormat(side, ReadWaveFormat(*type));
    // The rate handed on is the input's, whichever side was just set.
    if (m_mediaParams != nullptr)
        m_mediaParams->SetSampleRate(static_cast<int>(m_inputFormat.nSamplesPerSec));
    return result;
}

HRESULT CDXPlug::SuggestOutputMediaType(CMediaType* type) {
    // The copy below writes a whole WAVEFORMATEX into the caller's block, so a missing or shorter
    // block is refused first.
    if (type->FormatLength() < sizeof(WAVEFORMATEX) || type->Format() == nullptr)
        return E_FAIL;
    // The suggestion starts from the current input format and is adjusted in place. The block is
    // overwritten even when the suggestion fails, so the caller must go by the result.
    WAVEFORMATEX format = m_inputFormat;
    const HRESULT result = SuggestOutputFormat(format);
    std::memcpy(type->Format(), &format, sizeof format);
    return result;
}

// ---------------------------------------------------------------------------------------------
// State changes.

STDMETHODIMP CDXPlug::Stop() {
    CAutoLock lock(this);
    if (m_State == State_Stopped)
        return S_OK;
    return CallAtComBoundary([this] {
        // The base class deactivates the pins first, and the resources are freed only after that
        // succeeded. The streaming state is cleared either way.
        const HRESULT result = CBaseFilter::Stop();
        if (SUCCEEDED(result))
            FreeResources();
        ClearStreaming();
        return result;
    });
}

STDMETHODIMP CDXPlug::Pause() {
    CAutoLock lock(this);
    if (m_State == State_Paused)
        return S_OK;
    // Read before CBaseFilter::Pause changes m_State; it decides below whether resources must be
    // allocated.
    const bool fromStopped = m_State == State_Stopped;
    return CallAtComBoundary([&] {
        // Positions restart at 0 on a pause from running as well as from stopped; a sample with a
        // time stamp sets the position again in ReceiveSample.
        m_samplePosition = 0;
        HRESULT result = CBaseFilter::Pause();
        if (!m_inputPin.IsConnected())
            m_inputPin.EndOfStream(); // downstream sees the end of a stream that cannot come
        // A pause from running keeps the resources it has. Allocating again would not be matched
        // by Stop, which frees once.
        if (fromStopped && SUCCEEDED(result))
            result = AllocateResources();
        ClearStreaming();
        return result;
    });
}

STDMETHODIMP CDXPlug::Run(REFERENCE_TIME start) {
    CAutoLock lock(this);
    return CallAtComBoundary([&] {
        // From the stopped state the base class calls Pause itself, which reaches the override
        // above and so allocates the resources. The filter lock can be taken again by the same
        // thread, so this nested call does not deadlock.
        const HRESULT result = CBaseFilter::Run(start);
        if (FAILED(result))
            return result;
        if (!m_inputPin.IsConnected())
            m_inputPin.EndOfStream();
        return S_OK;
    });
}

// ---------------------------------------------------------------------------------------------
// The audio path.

HRESULT CDXPlug::GetDeliveryBuffer(CBufferDescriptor& descriptor) {
    descriptor = CBufferDescriptor{};
    if (!m_outputPin.IsConnected())
        return E_UNEXPECTED;
    IMediaSample* sample = nullptr;
    const HRESULT result = m_outputPin.GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(result))
        return result;
    if (sample == nullptr)
        return E_UNEXPECTED;
    // The reference that came with the buffer passes to the caller through the descriptor, and the
    // caller must release it.
    descriptor.sample = sample;
    // Counts the frames the buffer can hold, not those it contains: 4096 bytes with a block of 4
    // bytes give 1024 frames. A format not yet set has a block of 0 and gives 0 frames instead of
    // a division by zero.
    descriptor.frames = m_outputFormat.nBlockAlign != 0 ? sample->GetSize() / m_outputFormat.nBlockAlign : 0;
    descriptor.offset = 0;
    descriptor.needsClear = 1;
    // The same not-yet-written state goes onto the host's flag when the sample has one;
    // ReceiveSample reads that flag from incoming samples.
    if (IHostSampleFlag* flag = QueryHostFlag(sample)) {
        flag->SetFlag(TRUE);
        flag->Release();
    }
    return S_OK;
}

HRESULT CDXPlug::DeliverOutput(CBufferDescriptor& descriptor, int frames, HRESULT processResult) {
    IMediaSample* sample = descriptor.sample;
    if (sample == nullptr)
        return E_POINTER;
    // S_OK delivers the block, S_FALSE sends the end of the stream instead, and a failure sends
    // nothing and is handed back unchanged.
    HRESULT result = processResult;
    if (!m_outputPin.IsConnected()) {
        result = E_UNEXPECTED;
    } else if (processResult == S_OK) {
        // Segment processing has moved the offset forward, so it returns to 0 for the clearing
        // below to cover the block from its start.
        descriptor.offset = 0;
        descriptor.frames = frames;
        if (descriptor.needsClear != 0)
            GetWritePointer(descriptor); // clears a buffer nobody wrote
        // Downstream reads this length, not the capacity: 512 frames of 4 bytes are 2048 bytes.
        sample->SetActualDataLength(static_cast<LONG>(m_outputFormat.nBlockAlign) * frames);
        result = m_outputPin.Deliver(sample);
    } else if (processResult == S_FALSE) {
        result = m_outputPin.DeliverEndOfStream();
    }
    // Only the descriptor lets go here. The reference is not released, so the caller needs its own
    // copy of the pointer for that.
    descriptor.sample = nullptr;
    return result;
}

HRESULT CDXPlug::ProcessSegments(int frames, CBufferDescriptor& input, CBufferDescriptor& output, bool inPlace,
                                 HRESULT& processed) {
    // Cut the block where an envelope segment starts or ends; each part starts with the
    // parameters moved to its first sample.
    std::int64_t segmentStart = m_samplePosition;
    int done = 0;
    const std::vector<std::int64_t>& points = GetEnvelopePoints();
    // One pass per point plus a last one for the rest of the block; the points must ascend. With a
    // block of 512 frames at 1000 and points 1100 and 1300, the parts are 100 frames at 1000, 200
    // at 1100 and 212 at 1300, and the parameters are updated before each part.
    for (std::size_t i = 0; i <= points.size(); ++i) {
        const bool last = i == points.size();
        // When the final point lies on the block's end, `done` has already reached `frames` and
        // there is no rest to process.
        if (last && (done >= frames || FAILED(processed)))
            break;
        // A failed update comes back as the return value, and the caller then drops the block. A
        // failed Process goes into `processed` instead, which the caller passes on to
        // DeliverOutput.
        const HRESULT result = m_mediaParams->UpdateParamsAt(segmentStart);
        if (FAILED(result))
            return result;
        const std::int64_t point = last ? segmentStart + (frames - done) : points[i];
        // A point on the current start, such as an envelope that begins with the block or two that
        // meet, would make an empty part. The parameters have been updated for it, so nothing else
        // is due.
        if (point == segmentStart)
            continue;
        const std::int64_t count = std::min<std::int64_t>(frames - done, point - segmentStart);
        if (count > 0) {
            processed = ProcessSegment(segmentStart, static_cast<int>(count), input, output, inPlace, done);
            if (FAILED(processed))
                break;
        }
        segmentStart = point;
    }
    return S_OK;
}

HRESULT CDXPlug::ProcessSegment(std::int64_t segmentStart, int count, CBufferDescriptor& input,
                                CBufferDescriptor& output, bool inPlace, int& done) {
    input.frames = count;
    if (!inPlace)
        output.frames = count;
    const HRESULT result = Process(segmentStart, &input, inPlace ? &input : &output);
    // Offsets are in bytes: 100 frames of 4 bytes move it by 400. In place the one descriptor
    // serves both sides and must advance just once, which is why the output is left alone then.
    input.offset += count * m_inputFormat.nBlockAlign;
    if (!inPlace)
        output.offset += count * m_outputFormat.nBlockAlign;
    done += count;
    return result;
}

HRESULT CDXPlug::ReceiveSample(IMediaSample* sample) {
    CAutoLock lock(this);
    const bool inPlace = IsInPlace();

    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool timed = false;
    // A discontinuous sample is not asked for its time: the running position carries on, and the
    // output sample gets no time stamp either.
    if (sample->IsDiscontinuity() != S_OK) {
        const HRESULT timeResult = sample->GetTime(&start, &stop);
        // VFW_S_NO_STOP_TIME still means a valid start, and the start is what the position needs.
        if (timeResult == S_OK || timeResult == VFW_S_NO_STOP_TIME) {
            m_samplePosition = SamplePositionOfTime(start, m_inputFormat.nSamplesPerSec);
            timed = true;
        }
    }

    const int frames = FramesOfBuffer(sample->GetActualDataLength(), sample->GetSize(), m_inputFormat.nBlockAlign);
    ProcessPendingCCEvents(frames);

    CBufferDescriptor input{frames, 0, sample, 0};
    if (IHostSampleFlag* flag = QueryHostFlag(sample)) {
        // A buffer that the filter upstream flagged as unwritten holds no usable audio, so it is
        // marked for clearing.
        input.needsClear = flag->GetFlag() ? 1 : 0;
        flag->Release();
    }

    // Without envelope segments no parameter moves inside the block: it is one segment, at the
    // parameters as they are.
    const bool segmented = m_mediaParams != nullptr && m_mediaParams->HasEnvelopeSegments();
    // Has to run before ProcessSegments, which walks the points gathered here for exactly this
    // block. A failure leaves before an output buffer is fetched, so there is nothing to release.
    HRESULT result = segmented ? CollectEnvelopePoints(m_samplePosition, m_samplePosition + frames) : S_OK;
    if (FAILED(result))
        return result;

    // In place the input becomes the output sample; the caller's reference keeps it for this call,
    // so none is taken here (two atomic counts a block).
    CBufferDescriptor outputDescriptor;
    if (!inPlace) {
        result = GetDeliveryBuffer(outputDescriptor);
        if (FAILED(result))
            return result;
        IMediaSample* output = outputDescriptor.sample;
        // Just the start is passed on, without a stop time. A null start clears whatever time the
        // reused buffer still carried.
        output->SetTime(timed ? &start : nullptr, nullptr);
        // These queries answer S_OK or S_FALSE while the setters take a BOOL. S_OK is 0, so
        // passing an answer straight through would invert it.
        output->SetSyncPoint(sample->IsSyncPoint() == S_OK);
        output->SetDiscontinuity(sample->IsDiscontinuity() == S_OK);
        output->SetPreroll(sample->IsPreroll() == S_OK);
    }
    CBufferDescriptor& output = inPlace ? input : outputDescriptor;
    // DeliverOutput sets the descriptor's sample to null, so the pointer is kept apart for the
    // Release at the end. In place it stays null, because the sample belongs to the caller.
    IMediaSample* const held = inPlace ? nullptr : output.sample; // the reference this call owns
    // The downstream allocator decides the output buffers: one too small for this block would be
    // written past its end.
    if (!inPlace && output.frames < frames) {
        held->Release();
        return VFW_E_BUFFER_OVERFLOW;
    }

    HRESULT processed = S_OK;
    if (segmented) {
        result = ProcessSegments(frames, input, outputDescriptor, inPlace, processed);
        if (FAILED(result)) {
            if (held != nullptr)
                held->Release();
            return result;
        }
    } else if (frames > 0) {
        // The whole block at once: the descriptors already span it, and nothing reads their
        // offsets afterwards (delivery starts the output at 0).
        output.frames = frames;
        // With 0 frames this is skipped and `processed` stays S_OK, so an empty sample is still
        // delivered.
        processed = Process(m_samplePosition, &input, &output);
    }

    // The S_FALSE and failure cases of Process are sorted out in there, so this runs after a
    // failed block too.
    DeliverOutput(output, frames, processed);
    if (held != nullptr)
        held->Release();
    // Moves on even when processing failed, so the position keeps step with the input. The outputs
    // are published afterwards, once for the whole block rather than per segment.
    AdvancePositions(frames);
    PublishOutputs();
    return S_OK; // a delivery failure is downstream's to report
}

HRESULT CDXPlug::RunTail() {
    CAutoLock lock(this);
    CBufferDescriptor output;
    HRESULT result = GetDeliveryBuffer(output);
    if (FAILED(result))
        return result;
    IMediaSample* sample = output.sample;
    // The tail has no input to set a length, so each round fills the whole capacity of one buffer,
    // which is used again until the tail ends.
    const int frames = output.frames;
    HRESULT delivered = S_OK;
    HRESULT processed = S_OK;
    for (;;) {
        ProcessPendingCCEvents(frames);
        output.frames = frames;
        output.offset = 0;
        // A null input asks the core for sound without new audio. S_OK means there is more;
        // S_FALSE ends the tail normally, and a failure ends it as well.
        processed = Process(m_samplePosition, nullptr, &output);
        if (processed != S_OK)
            break;
        // Called for its effect: a buffer still marked for clearing is cleared here, before it
        // goes downstream.
        GetWritePointer(output);
        sample->SetActualDataLength(static_cast<LONG>(m_outputFormat.nBlockAlign) * frames);
        delivered = m_outputPin.Deliver(sample);
        if (FAILED(delivered))
            break;
        // Keeps the position running on from the last received block through the tail.
        AdvancePositions(frames);
    }
    // Sent however the loop ended, so downstream is not left waiting after a failure. Only a
    // missing delivery buffer returns earlier, without it.
    const HRESULT ended = m_outputPin.DeliverEndOfStream();
    sample->Release();
    // A processing failure outranks a delivery failure, and the result of the end of the stream
    // counts when neither happened.
    if (FAILED(processed))
        return processed;
    return FAILED(delivered) ? delivered : ended;
}

// ---------------------------------------------------------------------------------------------
// Host state and static presets.

HRESULT CDXPlug::WriteToStream(IStream* stream) {
    // ReceiveSample takes the same lock, so no block is processed while the state is being
    // written.
    CAutoLock lock(this);
    return WritePresetDocument(stream, GetInternals());
}

HRESULT CDXPlug::ReadFromStream(IStream* stream) {
    // A truncated document counts as success, a rejected or unreadable one as failure. The undo
    // state is stored after the locked block in either case.
    HRESULT result = E_FAIL;
    {
        CAutoLock lock(this);
        // Once a body was read the core takes the parameters as they now are, whatever the body
        // held; a stream that ends before its body leaves the core alone.
        bool bodyRead = true;
        switch (ReadPresetDocument(stream, GetInternals())) {
        case EPresetDocumentRead::Loaded:
        case EPresetDocumentRead::Truncated: // the state is kept and the host carries on
            result = S_OK;
            break;
        case EPresetDocumentRead::Rejected:
        case EPresetDocumentRead::Failed:
            result = E_FAIL;
            break;
        case EPresetDocumentRead::NoLength:
            result = E_FAIL;
            bodyRead = false;
            break;
        }
        if (bodyRead)
            RefreshParamsAndOutputs();
    }
    // The undo step waits for an undo under way on the editor's thread: not with the filter's lock,
    // which the streaming thread takes for every sample.
    GetInternals().GetHistoryManager().WaitAndStoreState();
    return result;
}

// CPersistStream builds the size it reports to the host from this bound, so it must not be smaller
// than what WriteToStream can write.
int CDXPlug::SizeMax() { return PresetDocumentSizeMax(GetInternals()); }

STDMETHODIMP CDXPlug::GetPresetCount(int* count) {
    if (count == nullptr)
        return E_INVALIDARG;
    *count = GetInternals().GetPresets().GetCount();
    return S_OK;
}

STDMETHODIMP CDXPlug::GetPresetName(int index, WCHAR* name, int size) {
    return CallAtComBoundary([&] { return CopyPresetName(index, name, size); });
}

HRESULT CDXPlug::CopyPresetName(int index, WCHAR* name, int size) {
    Orvik::Containers::IVector<Orvik::Audio::Plugin::IPreset>& presets = GetInternals().GetPresets();
    if (index < 0 || index >= presets.GetCount())
        return E_INVALIDARG;
    if (name == nullptr || size <= 0)
        return E_POINTER;
    const char* text = presets.GetAt(index)->GetName();
    if (text == nullptr || *text == '\0')
        text = "Unknown";
    // With length -1 the count includes the terminator: "Lead" needs 5. A failed conversion gives
    // 0, leaving the string empty, and the caller then gets an empty name.
    std::u16string wide(static_cast<std::size_t>(std::max(0, MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0))),
                        u'\0');
    if (!wide.empty())
        MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), static_cast<int>(wide.size()));
    // `size` counts characters and includes the terminator, so a longer name is cut: "Lead" with
    // size 4 becomes "Lea". Size 1 gives just the terminator.
    const std::size_t length =
        std::min(std::char_traits<char16_t>::length(wide.c_str()), static_cast<std::size_t>(size - 1));
    std::copy_n(wide.c_str(), length, name);
    name[length] = u'\0';
    return S_OK;
}

STDMETHODIMP CDXPlug::SelectPreset(int index) {
    return CallAtComBoundary([&] {
        {
            CAutoLock lock(this);
            Orvik::Containers::IVector<Orvik::Audio::Plugin::IPreset>& presets = GetInternals().GetPresets();
            // Checked under the same lock as the load. A bad index leaves the whole lambda here,
            // so no undo state is stored for it.
            if (index < 0 || index >= presets.GetCount())
                return E_INVALIDARG;
            presets.GetAt(index)->Load();
        }
        // Outside the filter's lock, as after a host state is read.
        GetInternals().GetHistoryManager().WaitAndStoreState();
        return S_OK;
    });
}

} // namespace OrvikExt::DXPlugin
