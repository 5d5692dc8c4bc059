// The filter a host creates: a transform filter with the pins "Input" and "Output" around the DXi
// processor, owner of the media parameters, the host-state stream, the static presets and, when
// registered as a soft synth, the MIDI soft synth with its instrument.
#pragma once

#include "OrvikExt/DXPlugin/DXParamsAdapter.h"
#include "OrvikExt/DXPlugin/DXPlugPins.h"
#include "OrvikExt/DXPlugin/DXPlugProcessor.h"
#include "OrvikExt/DXPlugin/MediaParams.h"

#include "Platform/Win32.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace OrvikExt::DXPlugin {

// One lock, the filter lock (the processor's CCritSec), serialises everything: the pins, the
// state changes, persistence, presets, the MIDI calls and the media-parameter calls. Receive and
// EndOfStream hold it for a whole block, delivery downstream included. The audio path allocates
// nothing once a stream's first blocks have grown the processor's buffers.
class CDXPlug : public CDXPlugProcessor,
                public CBaseFilter,
                public ISpecifyPropertyPages,
                public CPersistStream,
                public IStaticFilterPreset,
                public IMfxSoftSynth,
                public IDXCustomData {
public:
    // Takes ownership of `core` and `editor` (which may be null). `result` is S_OK on success,
    // E_OUTOFMEMORY when the instrument cannot be made.
    CDXPlug(LPUNKNOWN outer, HRESULT* result, const AMOVIESETUP_FILTER* setup, REFCLSID propertyPageClassId,
            Orvik::Audio::DSP::IFilter* core, Orvik::Audio::Plugin::IPluginGUI* editor, double refreshRate,
            const Orvik::DataModel::Objects::IConstProductInfo* productInfo);
    ~CDXPlug() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;

    // CBaseFilter
    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int index) override;
    const AMOVIESETUP_FILTER* GetSetupData() override { return m_setup; }
    STDMETHODIMP GetClassID(CLSID* clsid) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;

    // ISpecifyPropertyPages
    STDMETHODIMP GetPages(CAUUID* pages) override;

    // CPersistStream: the preset document after the version block.
    HRESULT WriteToStream(IStream* stream) override;
    HRESULT ReadFromStream(IStream* stream) override;
    int SizeMax() override;
    DWORD GetSoftwareVersion() override { return 0; }

    // IStaticFilterPreset
    STDMETHODIMP GetPresetCount(int* count) override;
    STDMETHODIMP GetPresetName(int index, WCHAR* name, int size) override;
    STDMETHODIMP SelectPreset(int index) override;

    // IMfxSoftSynth
    STDMETHODIMP ConnectSoftSynth(IUnknown* context) override;
    STDMETHODIMP DisconnectSoftSynth() override;
    STDMETHODIMP OnStart(LONG time) override;
    STDMETHODIMP OnLoop(LONG firstTime, LONG secondTime) override;
    STDMETHODIMP OnStop() override;
    STDMETHODIMP QueueEvents(LONG fromTime, LONG thruTime, IMfxEventQueue* queue) override;
    STDMETHODIMP OnInput(IMfxInputPort* source, IMfxDataQueue* queue) override;
    STDMETHODIMP GetBankList(int** banks, int* count) override;
    STDMETHODIMP IsDrumPatch(int bank, int patch) override;
    STDMETHODIMP IsPatchValid(int bank, int patch) override;
    STDMETHODIMP GetPatchNames(int bank, IMfxNameList** list) override;
    STDMETHODIMP GetNoteNames(int bank, int patch, IMfxNameList** list) override;
    STDMETHODIMP GetControllerNames(IMfxNameList** list) override;
    STDMETHODIMP GetRpnNames(IMfxNameList** list) override;
    STDMETHODIMP GetNrpnNames(IMfxNameList** list) override;

    // IMfxInputPort: the port is held, never used for sending.
    STDMETHODIMP SetOutputPort(IMfxInputPort* port) override;
    STDMETHODIMP GetOutputPort(IMfxInputPort** port) override;

    // IDXCustomData: the editor's connection record and the editor (null without one).
    STDMETHODIMP_(void*) GetGUIConnections() override;
    STDMETHODIMP_(void*) GetPluginGUI() override;

    // Sends core output value `outputIndex` as a control change where its MIDI output setting
    // says so; nothing without a host MIDI sink or for a channel outside 1 to 16.
    void SendMIDIOutput(int outputIndex, DWORD mediaIndex, float value) override;

    // What the pins call, under the filter lock.
    // side 0: input, 1: output.
    HRESULT ValidateFormat(const AM_MEDIA_TYPE* type, int side);
    HRESULT ValidateTransform(const AM_MEDIA_TYPE* input, const AM_MEDIA_TYPE* output);
    HRESULT SetFormat(int side, const AM_MEDIA_TYPE* type);
    HRESULT SuggestOutputMediaType(CMediaType* type);
    HRESULT ReceiveSample(IMediaSample* sample);
    HRESULT RunTail();
    // A fresh output sample described for the whole of its buffer, needing a clear.
    HRESULT GetDeliveryBuffer(CBufferDescriptor& descriptor);
    // Delivers (S_OK), ends the stream (S_FALSE) or drops (an error) the descriptor's sample for
    // `frames` frames. The caller keeps its reference to the sample.
    HRESULT DeliverOutput(CBufferDescriptor& descriptor, int frames, HRESULT processResult);

    // MIDI: control changes due in the next `frames` samples go to OnInput. Asked of every block,
    // mostly with none queued.
    void ProcessPendingCCEvents(int frames) {
        if (!m_pendingEvents.empty())
            ProcessDueCCEvents(frames);
    }
    LONG SamplesToHostTime(std::int64_t samples);
    std::int64_t HostTimeToSamples(LONG ticks);

    CDXPlugInputPin& GetInputPin() { return m_inputPin; }
    CDXPlugOutputPin& GetOutputPin() { return m_outputPin; }
    std::int64_t GetSamplePosition() const { return m_samplePosition; }
    std::int64_t GetMIDIPosition() const { return m_midiPosition; }
    bool IsSoftSynth() const { return m_softSynth; }

private:
    // GetPresetName's work, which can run out of memory.
    HRESULT CopyPresetName(int index, WCHAR* name, int size);
    // OnInput's work: maps the queue's control changes to the parameters through the CC settings.
    HRESULT ApplyControlChanges(IMfxDataQueue& queue);
    // Runs Process over the block's `frames` cut at the envelope points collected for it, each part
    // with the parameters moved to its first sample; `processed` receives Process's result. Fails
    // when the parameters cannot be moved. Needs the media parameters.
    HRESULT ProcessSegments(int frames, CBufferDescriptor& input, CBufferDescriptor& output, bool inPlace,
                            HRESULT& processed);
    // Runs Process over `count` frames from `segmentStart` and moves the descriptors on.
    HRESULT ProcessSegment(std::int64_t segmentStart, int count, CBufferDescriptor& input, CBufferDescriptor& output,
                           bool inPlace, int& done);
    void ReleaseHostInterfaces();
    // ProcessPendingCCEvents with events queued.
    void ProcessDueCCEvents(int frames);
    void AdvancePositions(int frames) {
        m_samplePosition += frames;
        m_midiPosition += frames;
    }

    CDXPlugInputPin m_inputPin;
    CDXPlugOutputPin m_outputPin;
    std::int64_t m_samplePosition = 0;
    const AMOVIESETUP_FILTER* m_setup;
    CLSID m_propertyPageClassId;
    std::unique_ptr<CMediaParams> m_mediaParamsObject;

    IMfxTimeConverter* m_timeConverter = nullptr;
    IMfxTempoMap* m_tempoMap = nullptr;
    IMfxMidiOutputSink* m_midiSink = nullptr;
    IMfxInputPort* m_outputPort = nullptr;
    std::int64_t m_startOffset = 0;
    std::int64_t m_loopOffset = 0;
    std::int64_t m_midiPosition = 0;
    // Control changes queued by the host, in time order; and the ones due in the current block
    // (capacity kept, so the audio path does not allocate).
    std::vector<MFX_DATA> m_pendingEvents;
    std::vector<MFX_DATA> m_dueEvents;
    IMfxInstrument* m_instrument = nullptr;
    bool m_softSynth = true;

    std::unique_ptr<CDXParamsAdapter> m_writableParams;
    std::unique_ptr<CConstDXParamsAdapter> m_outputParams;
};

// Sets the core to 44 100 Hz with default parameters, then builds the filter around it and the
// editor. Returns the filter's non-delegating IUnknown, or null when it cannot be allocated (the
// core and the editor are then deleted).
CUnknown* CreateDXPlugFilter(LPUNKNOWN outer, HRESULT* result, Orvik::Audio::DSP::IFilter* core,
                             Orvik::Audio::Plugin::IPluginGUI* editor, double refreshRate,
                             const Orvik::DataModel::Objects::IConstProductInfo& productInfo);

} // namespace OrvikExt::DXPlugin
