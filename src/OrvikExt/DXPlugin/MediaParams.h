// The filter's media parameters: the host's automation interfaces over one envelope per
// parameter ("Bypass", the core's inputs, then one "OUT:" parameter per core output value), and
// the UI-callback path through which every change of a parameter is reported to the host.
#pragma once

#include "OrvikExt/DXPlugin/ParamEnvelope.h"

#include "Orvik/Containers/Vector.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"

#include "Platform/Win32.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace OrvikExt::DXPlugin {

class CDXParamsAdapter;
class CConstDXParamsAdapter;

// What the media parameters need of the filter's processor: the core refreshed after a host-side
// change while no audio flows.
class IMediaParamsClient {
public:
    virtual void RefreshParamsAndOutputs() = 0;

protected:
    ~IMediaParamsClient() = default;
};

// The 148-byte description of a framework parameter: its type and curve capabilities, range,
// neutral value, unit and label, each text cut to 31 characters.
MP_PARAMINFO MakeParamInfo(const Orvik::DataModel::Objects::IConstParamInfo& info, const char* labelPrefix);
// The description of "Bypass": boolean, jump curves only, 0 to 1, neutral 0.
MP_PARAMINFO MakeBypassParamInfo();

// Reference counting goes to the filter's controlling IUnknown, so no interface handed to a
// host keeps this object alive past the filter: the filter owns it and deletes it at teardown.
class CMediaParams final : public IMediaParams,
                           public IMediaParamInfo,
                           public IMediaParamsSetUICallback,
                           public IMediaParamsUICallback {
public:
    using CInfoVector = Orvik::Containers::IConstVector<Orvik::DataModel::Objects::IConstParamInfo>;

    // `owner` must not be null; `client` may be. E_OUTOFMEMORY when the records cannot be made.
    static HRESULT Create(IUnknown* owner, IMediaParamsClient* client, const CInfoVector& inputs,
                          const CInfoVector& outputs, std::unique_ptr<CMediaParams>& result);
    CMediaParams(IUnknown* owner, IMediaParamsClient* client, const CInfoVector& inputs, const CInfoVector& outputs);
    ~CMediaParams();
    CMediaParams(const CMediaParams&) = delete;
    CMediaParams& operator=(const CMediaParams&) = delete;

    // IUnknown, for every part: handed to the owner.
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IMediaParams
    STDMETHODIMP GetParam(DWORD index, MP_DATA* value) override;
    STDMETHODIMP SetParam(DWORD index, MP_DATA value) override;
    STDMETHODIMP AddEnvelope(DWORD index, DWORD segmentCount, MP_ENVELOPE_SEGMENT* segments) override;
    STDMETHODIMP FlushEnvelope(DWORD index, REFERENCE_TIME start, REFERENCE_TIME end) override;
    STDMETHODIMP SetTimeFormat(GUID format, MP_TIMEDATA timeData) override;

    // IMediaParamInfo
    STDMETHODIMP GetParamCount(DWORD* count) override;
    STDMETHODIMP GetParamInfo(DWORD index, MP_PARAMINFO* info) override;
    STDMETHODIMP GetParamText(DWORD index, WCHAR** text) override;
    STDMETHODIMP GetNumTimeFormats(DWORD* count) override;
    STDMETHODIMP GetSupportedTimeFormat(DWORD index, GUID* format) override;
    STDMETHODIMP GetCurrentTimeFormat(GUID* format, MP_TIMEDATA* timeData) override;

    // IMediaParamsSetUICallback
    STDMETHODIMP SetParamsUICallback(IMediaParamsUICallback* callback) override;

    // IMediaParamsUICallback
    STDMETHODIMP ParamsBeginCapture(DWORD* indices, DWORD count) override;
    STDMETHODIMP ParamsEndCapture(DWORD* indices, DWORD count) override;
    STDMETHODIMP ParamsChanged(DWORD* indices, DWORD count, MP_DATA* values) override;

    // Evaluates every envelope at a sample position, notifying the parameters that changed.
    HRESULT UpdateParamsAt(std::int64_t position);
    // Appends the segment edges in [from, to) as sorted sample positions.
    HRESULT GetEnvelopePoints(std::int64_t from, std::int64_t to, std::vector<std::int64_t>& points);
    // The parameter's adapter raises its value-changed event: the writable adapters take the
    // first indices, the output adapters the following ones.
    void NotifyParamChanged(DWORD index);
    // Not owned; either may be null.
    void SetAdapters(CDXParamsAdapter* writable, CConstDXParamsAdapter* outputs);

    DWORD GetCount() const { return static_cast<DWORD>(m_envelopes.size()); }
    int GetSampleRate() const { return m_sampleRate; }
    void SetSampleRate(int sampleRate) { m_sampleRate = sampleRate; }
    // The envelope of a parameter; `index` below GetCount().
    CParamEnvelope& GetEnvelope(DWORD index) { return *m_envelopes[index]; }
    // The changes of every input parameter's envelope (not "Bypass", not the outputs) so far, as
    // each one's GetChangeCount counts them: read before their states, an unchanged count means
    // unchanged states.
    std::uint64_t GetInputChangeCount() const { return m_inputChanges.load(std::memory_order_acquire); }
    // The changes of the "Bypass" envelope, as its GetChangeCount counts them; kept beside the
    // counts above, so that a block reads them all from one place.
    std::uint64_t GetBypassChangeCount() const { return m_bypassChanges.load(std::memory_order_acquire); }
    // Whether any envelope holds a segment: without one, nothing moves a parameter inside a block.
    bool HasEnvelopeSegments() const { return m_envelopesWithSegments.load(std::memory_order_acquire) != 0; }

private:
    HRESULT SetCaptured(const DWORD* indices, DWORD count, bool captured);
    // ParamsChanged past its argument checks: sets the values, then refreshes and tells the host.
    HRESULT ApplyChangedParams(DWORD* indices, DWORD count, MP_DATA* values);

    IUnknown* m_owner;
    IMediaParamsClient* m_client;
    IMediaParamsUICallback* m_hostCallback = nullptr;
    CDXParamsAdapter* m_writableAdapters = nullptr;
    CConstDXParamsAdapter* m_outputAdapters = nullptr;
    // How many of the envelopes have segments: while none has, a block evaluates and cuts nothing.
    std::atomic<int> m_envelopesWithSegments{0};
    std::atomic<std::uint64_t> m_inputChanges{0};
    std::atomic<std::uint64_t> m_bypassChanges{0};
    std::vector<std::unique_ptr<CParamEnvelope>> m_envelopes;
    int m_sampleRate = 44100;
};

} // namespace OrvikExt::DXPlugin
