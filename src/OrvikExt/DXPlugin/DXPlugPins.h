// The filter's two pins: "Input", which takes the upstream format and hands every sample to the
// filter's audio path, and "Output", which proposes exactly the upstream formats and sizes its
// buffers after the input's.
#pragma once

#include "Platform/Win32.h"

namespace OrvikExt::DXPlugin {

class CDXPlug;

// A pin's format checks can call back into the connection protocol (a transform check asks the
// other pin); a nested call answers S_OK.
class CReentryGuard {
public:
    explicit CReentryGuard(bool& flag) : m_flag(flag), m_nested(flag) { m_flag = true; }
    ~CReentryGuard() {
        if (!m_nested)
            m_flag = false;
    }
    CReentryGuard(const CReentryGuard&) = delete;
    CReentryGuard& operator=(const CReentryGuard&) = delete;
    bool IsNested() const { return m_nested; }

private:
    bool& m_flag;
    bool m_nested;
};

class CDXPlugInputPin final : public CBaseInputPin {
public:
    CDXPlugInputPin(CDXPlug* filter, HRESULT* result);

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    HRESULT CompleteConnect(IPin* receivePin) override;

    // The filter's audio path: the block cut at envelope points and delivered.
    STDMETHODIMP Receive(IMediaSample* sample) override;
    // The tail of the stream, then the end of the stream downstream.
    STDMETHODIMP EndOfStream() override;
    // Passed downstream first; handled here only when that succeeded.
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    CDXPlug* m_plug;
    bool m_checking = false;
};

class CDXPlugOutputPin final : public CBaseOutputPin {
public:
    CDXPlugOutputPin(CDXPlug* filter, HRESULT* result);
    ~CDXPlugOutputPin() override;

    // IMediaPosition and IMediaSeeking through a pass-through to the upstream pin, made on the
    // first request.
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    // The input's format adjusted by the processor; VFW_S_NO_MORE_ITEMS past position 0.
    HRESULT GetMediaType(int position, CMediaType* type) override;
    // The input allocator's properties, the buffer size scaled to the output's frame size.
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    // The upstream pin's own types.
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;

private:
    CDXPlug* m_plug;
    bool m_checking = false;
    IUnknown* m_position = nullptr; // the pass-through, one reference
};

} // namespace OrvikExt::DXPlugin
