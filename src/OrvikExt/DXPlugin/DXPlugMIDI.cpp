// The filter as a MIDI soft synth: the host's time services, control changes queued ahead of
// playback and applied block by block through the MIDI CC input settings, output values sent as
// control changes, and the instrument's bank and name lists.
#include "OrvikExt/DXPlugin/DXPlug.h"

#include "Orvik/Audio/Plugin/MIDICCMessage.h"
#include "Orvik/Math/ResponseCurve.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace OrvikExt::DXPlugin {

namespace {

// The upper four bits of a MIDI status byte, with the channel in the lower four: 0xB3 is a control
// change on channel 4 when channels are counted from 1.
constexpr int kControlChangeStatus = 0xB0;

// A block's due control changes as the data queue that OnInput reads. It lives on the stack of
// the caller: its reference count means nothing.
class CMfxDataQueue final : public IMfxDataQueue {
public:
    // Keeps a reference to the caller's list rather than a copy, so the list must outlive the
    // queue, and Add appends to the caller's own vector.
    explicit CMfxDataQueue(std::vector<MFX_DATA>& records) : m_records(records) {}
    STDMETHODIMP QueryInterface(REFIID, void** object) override {
        // The pointer is cleared even though every request is refused, so that a caller never
        // reads an uninitialised one.
        if (object != nullptr)
            *object = nullptr;
        return E_FAIL;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 0; }
    STDMETHODIMP_(ULONG) Release() override { return 0; }
    STDMETHODIMP Add(const MFX_DATA* data) override {
        if (data == nullptr)
            return E_POINTER;
        // push_back can run out of memory, and an exception must not leave a COM method.
        return CallAtComBoundary([&] {
            m_records.push_back(*data);
            return S_OK;
        });
    }
    STDMETHODIMP GetCount(int* count) override {
        if (count == nullptr)
            return E_POINTER;
        *count = static_cast<int>(m_records.size());
        return S_OK;
    }
    STDMETHODIMP GetAt(int index, MFX_DATA* data) override {
        if (data == nullptr)
            return E_POINTER;
        // The negative test comes first, because the cast would turn -1 into a huge unsigned
        // index.
        if (index < 0 || static_cast<std::size_t>(index) >= m_records.size())
            return E_FAIL;
        *data = m_records[static_cast<std::size_t>(index)];
        return S_OK;
    }

private:
    std::vector<MFX_DATA>& m_records;
};

// Clears the pointer as well as releasing it. A second call then does nothing, and later null
// tests show that the service is gone.
template <typename Interface> void ReleaseAndClear(Interface*& pointer) {
    if (pointer != nullptr)
        pointer->Release();
    pointer = nullptr;
}

// Leaves `pointer` as it was when the host lacks the service, so callers must pass one that is
// already null. On success the pointer owns the reference QueryInterface added, which
// ReleaseHostInterfaces gives back. `riid` must belong to `Interface`, since the cast from void*
// checks nothing.
template <typename Interface> void QueryHostService(IUnknown* context, REFIID riid, Interface*& pointer) {
    void* found = nullptr;
    if (SUCCEEDED(context->QueryInterface(riid, &found)))
        pointer = static_cast<Interface*>(found);
}

// Host time fields are 32 bits wide while positions are 64. At 44 100 Hz a LONG runs out after
// about 13.5 hours, and from there the value stays at the limit instead of wrapping to a negative
// time.
LONG ClampToLong(std::int64_t value) {
    return static_cast<LONG>(
        std::clamp<std::int64_t>(value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// The to-normalised function of a MIDI CC setting's response curve.
float ApplyCurve(int curve, float x) {
    // The lookup fills in both directions of the curve. Only the forward one is used, for incoming
    // control changes and for SendMIDIOutput alike.
    const Orvik::Math::IFunction* function = nullptr;
    const Orvik::Math::IFunction* inverse = nullptr;
    Orvik::Math::GetResponseCurveFunctions(curve, function, inverse);
    return function->GetValue(x);
}

} // namespace

void CDXPlug::ReleaseHostInterfaces() {
    ReleaseAndClear(m_midiSink);
    ReleaseAndClear(m_tempoMap);
    ReleaseAndClear(m_timeConverter);
}

// ---------------------------------------------------------------------------------------------
// Time.

LONG CDXPlug::SamplesToHostTime(std::int64_t samples) {
    const std::int64_t rate = m_inputFormat.nSamplesPerSec;
    // The host's converter is preferred. The tempo map is the fallback and goes through whole
    // milliseconds, so it is coarser: at 44 100 Hz, 22 050 samples become 500 ms, but 44 samples
    // become 0. With neither service every time is 0.
    if (m_timeConverter != nullptr) {
        MFX_TIME time{MFX_TIME_SAMPLES, 0, ClampToLong(samples), 0};
        m_timeConverter->ConvertMfxTime(&time, MFX_TIME_TICKS);
        return time.value;
    }
    // The rate is the divisor here, so a rate of 0 must not get through. Multiplying by 1000
    // before dividing keeps the milliseconds of spans shorter than a second.
    if (m_tempoMap != nullptr && rate != 0)
        return m_tempoMap->MsecsToTicks(ClampToLong(samples * 1000 / rate));
    return 0;
}

std::int64_t CDXPlug::HostTimeToSamples(LONG ticks) {
    const std::int64_t rate = m_inputFormat.nSamplesPerSec;
    if (m_timeConverter != nullptr) {
        MFX_TIME time{MFX_TIME_TICKS, 0, ticks, 0};
        m_timeConverter->ConvertMfxTime(&time, MFX_TIME_SAMPLES);
        return time.value;
    }
    // The inverse of the fallback above: 500 ms at 44 100 Hz gives 22 050 samples. The rate is
    // only a factor here, so a rate of 0 yields 0 and needs no test.
    if (m_tempoMap != nullptr)
        return static_cast<std::int64_t>(m_tempoMap->TicksToMsecs(ticks)) * rate / 1000;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// IMfxSoftSynth

STDMETHODIMP CDXPlug::ConnectSoftSynth(IUnknown* context) {
    CAutoLock lock(this);
    // Dropping the old services first lets a host connect twice without leaking references, and
    // leaves the null pointers QueryHostService relies on. Each service is optional: S_OK is
    // returned even if none is found.
    ReleaseHostInterfaces();
    if (context != nullptr) {
        QueryHostService(context, IID_IMfxMidiOutputSink, m_midiSink);
        QueryHostService(context, IID_IMfxTempoMap, m_tempoMap);
        QueryHostService(context, IID_IMfxTimeConverter, m_timeConverter);
    }
    return S_OK;
}

STDMETHODIMP CDXPlug::DisconnectSoftSynth() {
    CAutoLock lock(this);
    ReleaseHostInterfaces();
    return S_OK;
}

STDMETHODIMP CDXPlug::OnStart(LONG time) {
    CAutoLock lock(this);
    // Sets the origin of the MIDI timeline: an event stamped with the start time falls on position
    // 0. Pending events are kept, but those stamped before the new start get a negative position
    // and are dropped by the next block that looks at them.
    m_startOffset = HostTimeToSamples(time);
    m_loopOffset = 0;
    m_midiPosition = 0;
    return S_OK;
}

STDMETHODIMP CDXPlug::OnLoop(LONG firstTime, LONG secondTime) {
    CAutoLock lock(this);
    // The MIDI position keeps counting up when the host jumps back, so the jump's length is added
    // to the later event times. If firstTime is sample 0 and secondTime sample 88 200, an event at
    // sample 0 lands on position 88 200 after one loop and on 176 400 after two.
    m_loopOffset += HostTimeToSamples(secondTime) - HostTimeToSamples(firstTime);
    return S_OK;
}

STDMETHODIMP CDXPlug::OnStop() { return S_OK; }

STDMETHODIMP CDXPlug::QueueEvents(LONG /*fromTime*/, LONG /*thruTime*/, IMfxEventQueue* queue) {
    CAutoLock lock(this);
    if (queue == nullptr)
        return E_POINTER;
    int count = 0;
    HRESULT result = queue->GetCount(&count);
    if (FAILED(result))
        return result;
    // Room for every event first, in both lists: out of memory, nothing is queued.
    result = CallAtComBoundary([&] {
        // A negative count is treated as zero here, and the loop below then does not run. The due
        // list gets the same room because a single block may take every pending event, and its
        // push_back on the audio path must not allocate.
        const std::size_t needed = m_pendingEvents.size() + static_cast<std::size_t>(std::max(count, 0));
        m_pendingEvents.reserve(needed);
        m_dueEvents.reserve(needed);
        return S_OK;
    });
    if (FAILED(result))
        return result;
    for (int i = 0; i < count; ++i) {
        MFX_EVENT event{};
        // A failure here ends the call, but the events already inserted stay queued.
        result = queue->GetAt(i, &event);
        if (FAILED(result))
            return result;
        if (event.type != MFX_EVENT_CONTROL_CHANGE)
            continue;
        const MFX_DATA record{event.time, static_cast<BYTE>(kControlChangeStatus | (event.channel & 0x0F)),
                              event.controller, event.value, 0};
        // Kept in time order, after the records of the same time: the blocks consume the list
        // from its front, so a record queued behind a later one still gets its own block.
        const auto position = std::upper_bound(m_pendingEvents.begin(), m_pendingEvents.end(), record,
                                               [](const MFX_DATA& a, const MFX_DATA& b) { return a.time < b.time; });
        m_pendingEvents.insert(position, record);
    }
    return result;
}

// Moves the records that fall inside the block from the pending list to the due list and plays
// them through OnInput. With m_midiPosition at 1000 and 512 frames, positions 1000 to 1511 are
// due, 999 is dropped and 1512 waits for the next block.
void CDXPlug::ProcessDueCCEvents(int frames) {
    m_dueEvents.clear();
    std::size_t consumed = 0;
    for (; consumed < m_pendingEvents.size(); ++consumed) {
        const MFX_DATA& record = m_pendingEvents[consumed];
        // Host time becomes a position counted from OnStart, with the loops so far added.
        // SendMIDIOutput applies the same offsets in reverse, so the two must change together.
        const std::int64_t time = HostTimeToSamples(record.time) + m_loopOffset - m_startOffset;
        if (time < m_midiPosition)
            continue; // its time has passed: dropped
        // Stopping at the first later record is right only because QueueEvents keeps the list
        // sorted. This record is not counted as consumed and stays at the front.
        if (time >= m_midiPosition + frames)
            break;
        m_dueEvents.push_back(record);
    }
    // Dropped and due records leave together, before OnInput runs, so none is played twice
    // whatever OnInput returns. Erasing keeps the vector's capacity.
    m_pendingEvents.erase(m_pendingEvents.begin(), m_pendingEvents.begin() + static_cast<std::ptrdiff_t>(consumed));
    if (!m_dueEvents.empty()) {
        CMfxDataQueue queue(m_dueEvents);
        OnInput(nullptr, &queue);
    }
}

STDMETHODIMP CDXPlug::OnInput(IMfxInputPort* /*source*/, IMfxDataQueue* queue) {
    // ProcessDueCCEvents arrives here with the lock already held, which works because a critical
    // section can be entered again by its own thread.
    CAutoLock lock(this);
    if (queue == nullptr)
        return E_POINTER;
    // The mapped values reach the plug-in's parameters, whose listeners run framework code.
    return CallAtComBoundary([&] { return ApplyControlChanges(*queue); });
}

HRESULT CDXPlug::ApplyControlChanges(IMfxDataQueue& queue) {
    int count = 0;
    HRESULT result = queue.GetCount(&count);
    Orvik::Audio::Plugin::CMIDICCMessage last;
    bool controlChangeSeen = false;
    bool paramChanged = false;
    Orvik::Containers::IVector<Orvik::Audio::Plugin::IMIDICCSetting>& settings =
        GetInternals().GetMIDIController().GetInputCCSettings();
    // A failed GetCount skips the loop, and a failed GetAt ends it. The changes applied until then
    // stand and are still reported below.
    for (int i = 0; SUCCEEDED(result) && i < count; ++i) {
        MFX_DATA data{};
        result = queue.GetAt(i, &data);
        if (FAILED(result))
            break;
        if ((data.status & 0xF0) != kControlChangeStatus)
            continue;
        const int channel = (data.status & 0x0F) + 1;
        const int controller = data.data1 & 0x7F;
        const int value = data.data2 & 0x7F;
        // The setting's position in the list is also the index of the parameter it drives. The
        // search does not stop at a match, so one controller can move several parameters. A
        // setting with channel 0 listens to all channels.
        for (int j = 0; j < settings.GetCount(); ++j) {
            const Orvik::Audio::Plugin::IMIDICCSetting& setting = *settings.GetAt(j);
            if (!setting.IsEnabled() || (setting.GetChannel() != 0 && setting.GetChannel() != channel) ||
                setting.GetController() != controller)
                continue;
            // The 7-bit value is scaled to 0 to 1, bent by the curve and stretched over the
            // setting's range. With a straight curve and a range of 0 to 2, value 64 gives 64 /
            // 127 * 2, about 1.008. A minimum above the maximum reverses the direction.
            MP_DATA mapped = ApplyCurve(setting.GetCurve(), static_cast<float>(value) / 127.0f) *
                                 (setting.GetMax() - setting.GetMin()) +
                             setting.GetMin();
            if (m_mediaParams != nullptr) {
                DWORD index = static_cast<DWORD>(j);
                m_mediaParams->ParamsBeginCapture(&index, 1);
                m_mediaParams->ParamsChanged(&index, 1, &mapped);
            }
            paramChanged = true;
        }
        // Recorded whether or not a setting matched, and with the raw value rather than the mapped
        // one. Only the queue's last control change is published after the loop.
        last.SetChannel(channel);
        last.SetController(controller);
        last.SetValue(value);
        controlChangeSeen = true;
    }
    if (controlChangeSeen)
        GetInternals().GetMIDIController().GetLastMessage().Set(last, true);
    if (paramChanged)
        SetDirty(TRUE);
    return result;
}

void CDXPlug::SendMIDIOutput(int outputIndex, DWORD /*mediaIndex*/, float value) {
    if (m_midiSink == nullptr)
        return;
    Orvik::Containers::IVector<Orvik::Audio::Plugin::IMIDICCSetting>& settings =
        GetInternals().GetMIDIController().GetOutputCCSettings();
    if (outputIndex < 0 || outputIndex >= settings.GetCount())
        return;
    const Orvik::Audio::Plugin::IMIDICCSetting& setting = *settings.GetAt(outputIndex);
    // A fresh setting (or a preset) can carry channel 0, which has no MIDI channel byte.
    if (!setting.IsEnabled() || setting.GetChannel() < 1 || setting.GetChannel() > 16)
        return;
    const float min = setting.GetMin();
    const float max = setting.GetMax();
    // A range of zero width would divide by zero, so it counts as 0. The clamp holds values
    // outside the range at its ends.
    const float x = max == min ? 0.0f : std::clamp((value - min) / (max - min), 0.0f, 1.0f);
    // Adding 0.5 makes the later cast to BYTE round to nearest: 0.5 on a straight curve gives 64.
    // The limits of 127 here and 0 below keep the result in 7 bits even if the curve overshoots.
    const float scaled = std::min(ApplyCurve(setting.GetCurve(), x) * 127.0f + 0.5f, 127.0f);
    MFX_EVENT event{};
    event.time = SamplesToHostTime(m_midiPosition - m_loopOffset + m_startOffset);
    event.channel = static_cast<BYTE>(setting.GetChannel() - 1);
    event.type = MFX_EVENT_CONTROL_CHANGE;
    event.controller = static_cast<BYTE>(setting.GetController() & 0x7F);
    event.value = static_cast<BYTE>(std::max(0.0f, scaled));
    m_midiSink->SendEvent(static_cast<IMfxInputPort*>(static_cast<CDXi*>(this)), &event);
}

// ---------------------------------------------------------------------------------------------
// IMfxInputPort

STDMETHODIMP CDXPlug::SetOutputPort(IMfxInputPort* port) {
    CAutoLock lock(this);
    // The new port is referenced before the old one is released, so setting the same port again
    // cannot destroy it in between.
    if (port != nullptr)
        port->AddRef();
    if (m_outputPort != nullptr)
        m_outputPort->Release();
    m_outputPort = port;
    return S_OK;
}

STDMETHODIMP CDXPlug::GetOutputPort(IMfxInputPort** port) {
    CAutoLock lock(this);
    if (port == nullptr)
        return E_POINTER;
    *port = m_outputPort;
    if (m_outputPort == nullptr)
        return S_FALSE;
    // The caller receives its own reference and must release it. With no port set it gets null and
    // S_FALSE, which still passes a SUCCEEDED test.
    m_outputPort->AddRef();
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// The instrument's lists. A filter without its instrument failed construction (out of memory).

STDMETHODIMP CDXPlug::GetBankList(int** banks, int* count) {
    CAutoLock lock(this);
    // The arguments go to the instrument as they are, and its result is returned unchanged. The
    // methods below follow the same pattern.
    return m_instrument != nullptr ? m_instrument->GetBankList(banks, count) : E_OUTOFMEMORY;
}

STDMETHODIMP CDXPlug::IsDrumPatch(int bank, int patch) {
    CAutoLock lock(this);
    return m_instrument != nullptr ? m_instrument->IsDrumPatch(bank, patch) : E_OUTOFMEMORY;
}

STDMETHODIMP CDXPlug::IsPatchValid(int bank, int patch) {
    CAutoLock lock(this);
    return m_instrument != nullptr ? m_instrument->IsPatchValid(bank, patch) : E_OUTOFMEMORY;
}

STDMETHODIMP CDXPlug::GetPatchNames(int bank, IMfxNameList** list) {
    CAutoLock lock(this);
    return m_instrument != nullptr ? m_instrument->GetPatchNames(bank, list) : E_OUTOFMEMORY;
}

STDMETHODIMP CDXPlug::GetNoteNames(int bank, int patch, IMfxNameList** list) {
    CAutoLock lock(this);
    return m_instrument != nullptr ? m_instrument->GetNoteNames(bank, patch, list) : E_OUTOFMEMORY;
}

STDMETHODIMP CDXPlug::GetControllerNames(IMfxNameList** list) {
    CAutoLock lock(this);
    return m_instrument != nullptr ? m_instrument->GetControllerNames(list) : E_OUTOFMEMORY;
}

STDMETHODIMP CDXPlug::GetRpnNames(IMfxNameList** list) {
    CAutoLock lock(this);
    return m_instrument != nullptr ? m_instrument->GetRpnNames(list) : E_OUTOFMEMORY;
}

STDMETHODIMP CDXPlug::GetNrpnNames(IMfxNameList** list) {
    CAutoLock lock(this);
    // No reference is added to the list here. Whatever the instrument hands out goes straight to
    // the caller.
    return m_instrument != nullptr ? m_instrument->GetNrpnNames(list) : E_OUTOFMEMORY;
}

} // namespace OrvikExt::DXPlugin
