// One run of the plug-in filter in the host's in-process graph: the filter made through its class
// factory, its state and parameters set through its COM interfaces, connected between a source
// and a streaming sink, paused, run, fed block by block, read back and ended.
#pragma once

#include "HostOptions.h"
#include "PluginModule.h"
#include "SampleLayout.h"
#include "SpectrumReport.h"
#include "StreamSink.h"

#include "Orvik/Audio/Plugin/PluginGUI.h"

#include "Platform/Desktop.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace SondrelHost {

// The class of the analyzer filter that the module serves.
inline constexpr CLSID kAnalyzerFilterClass = {
    0xFADF709B, 0x8D70, 0x4709, {0xA3, 0xDA, 0xA2, 0xEC, 0xBF, 0x88, 0xBF, 0x03}};

// One parameter as the filter's media parameters describe it.
struct SParamDescription {
    std::string label;
    std::string unit;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float neutral = 0.0f;
};

class CGraphSession {
public:
    // `consumer` (not owned, may be null) receives what the filter delivers.
    explicit CGraphSession(IStreamConsumer* consumer);
    // Stops the graph and releases every filter.
    ~CGraphSession();
    CGraphSession(const CGraphSession&) = delete;
    CGraphSession& operator=(const CGraphSession&) = delete;

    // Creates the filter through the module's class factory and reads its parameter list.
    bool CreateFilter(CPluginModule& module, std::string& error);

    // State through IPersistStream: the bytes of a saved stream, and a load of such bytes.
    bool SaveState(std::vector<BYTE>& bytes, std::string& error);
    bool LoadState(const std::vector<BYTE>& bytes, std::string& error);

    const std::vector<SParamDescription>& GetParams() const { return m_params; }
    // The media-parameter index of a parameter label, -1 when none has it.
    int FindParam(const std::string& label) const;
    bool GetParam(const std::string& label, float& value, std::string& error);
    bool SetParam(const std::string& label, double value, std::string& error);
    // One envelope segment, with times converted to reference time (100 ns).
    bool AddEnvelope(const SEnvelopeSetting& envelope, std::string& error);

    // MIDI: a CC input mapping of a parameter over its whole range, written into the instance's
    // own settings (so it stops following the global ones), and control changes queued through
    // the soft-synth interface with a context whose ticks are samples.
    bool MapMidiInput(const SMidiMapping& mapping, std::string& error);
    bool QueueMidiControlChanges(const std::vector<SMidiControlChange>& changes, double sampleRate, std::string& error);

    // Connects source -> "Input" with `format` and blocks of up to `blockFrames` frames, then
    // "Output" -> sink with the output's own proposal.
    bool Connect(const WAVEFORMATEX& format, int blockFrames, std::string& error);
    // Pause (commits the allocators and sets the filter to the input's rate), then Run.
    bool Start(std::string& error);
    // Delivers `frames` frames stamped with their start time in the stream.
    bool Deliver(const BYTE* bytes, int frames, std::string& error);
    // Delivers the frames that `read(BYTE* buffer, int capacity)` writes straight into the
    // delivery buffer, which holds `capacity` frames, and returns the count of (more than the
    // capacity fails). A count of 0 or below delivers nothing and succeeds: `frames` receives it,
    // for the caller to tell the end of its input or a failure of its own.
    template <class Read> bool DeliverRead(Read&& read, std::int64_t& frames, std::string& error) {
        // The reader goes straight to the source as its writer: one call through a pointer per
        // block rather than one per layer.
        frames = 0;
        if (m_source == nullptr)
            return NotConnected(error);
        REFERENCE_TIME start = ReferenceTimeOfFrame(m_position, m_format.nSamplesPerSec);
        const LONG align = m_frameBytes;
        const HRESULT result = m_source->DeliverWritten(
            [&read, &frames, align](BYTE* buffer, LONG size) {
                const LONG capacity = size / align;
                frames = read(buffer, static_cast<int>(capacity));
                if (frames <= 0)
                    return LONG{-1}; // nothing to deliver
                return frames <= capacity ? static_cast<LONG>(frames) * align : std::numeric_limits<LONG>::max();
            },
            &start, nullptr, Platform::SampleSyncPoint);
        return Delivered(result, frames, error);
    }
    // The filter's twelve curves as they are now (copies, owned by the returned records).
    std::vector<SNamedCurve> ReadCurves(std::string& error);
    // The holders of the curves as the filter's editor connection record hands them to an
    // editor (owned by the filter); null with `error` set when it has none.
    Orvik::Audio::Plugin::ICurveFactories* GetCurveFactories(std::string& error);
    // The instance's data models as its connection record hands them to an editor (owned by the
    // filter); null with `error` set when it has none.
    Orvik::Audio::Plugin::IAudioPluginModel* GetPluginModel(std::string& error);
    // Sets the param `id` of the instance's own model on the model thread, where its links run,
    // and waits for it (the "Send as" slot "send_slot" is one).
    bool SetModelParam(const std::string& id, double value, std::string& error);
    // End of stream: the filter runs its tail into the sink.
    bool EndStream(std::string& error);
    void Stop();

    std::int64_t GetFramesDelivered() const { return m_position; }
    const WAVEFORMATEX& GetFormat() const { return m_format; }
    IBaseFilter* GetFilter() const { return m_filter; }

private:
    // The end of a delivery: the position moves on by the frames delivered, or `error` tells
    // which block failed.
    bool Delivered(HRESULT result, std::int64_t frames, std::string& error);
    static bool NotConnected(std::string& error);
    // The filter's connection record for an editor; null when it offers none.
    const Orvik::Audio::Plugin::IPluginGUIConnections* GetConnections();
    // An interface of the filter with a reference for the caller, null when it has none.
    template <class Interface> Interface* Query(const IID& iid);
    // The media parameters and the index of a labelled parameter; null with `error` set.
    IMediaParams* MediaParamsOf(const std::string& label, int& index, std::string& error);

    IStreamConsumer* m_consumer;
    IBaseFilter* m_filter = nullptr;
    std::vector<SParamDescription> m_params;
    WAVEFORMATEX m_format{};
    std::int64_t m_position = 0;
    LONG m_frameBytes = 1;                            // the format's block alignment, at least 1
    Platform::CGraphSourceFilter* m_source = nullptr; // the graph's source once connected (not counted)
    struct SGraph;
    std::unique_ptr<SGraph> m_graph;
};

} // namespace SondrelHost
