// The end of the host's graph: a sink filter whose input pin takes any audio type and hands each
// delivered block straight to a consumer, so long streams are written out as they arrive instead
// of being kept in memory.
#pragma once

#include "Platform/Desktop.h"

#include <cstdint>

namespace SondrelHost {

// Receives what reaches the sink, on the streaming thread.
class IStreamConsumer {
public:
    // The bytes of one delivered sample, up to its actual data length.
    virtual void OnBlock(const BYTE* bytes, LONG length) = 0;
    virtual void OnEndOfStream() = 0;

protected:
    ~IStreamConsumer() = default;
};

class CStreamSinkFilter;

class CStreamSinkPin final : public CBaseInputPin {
public:
    CStreamSinkPin(CStreamSinkFilter* filter, CCritSec* lock);
    // Audio with a WAVEFORMATEX block.
    HRESULT CheckMediaType(const CMediaType* type) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;

private:
    CStreamSinkFilter* m_sink;
};

class CStreamSinkFilter final : public CBaseFilter {
public:
    // `consumer` (not owned, may be null) must outlive the filter's streaming.
    explicit CStreamSinkFilter(IStreamConsumer* consumer);

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int index) override { return index == 0 ? &m_pin : nullptr; }
    CStreamSinkPin* InputPin() { return &m_pin; }

    // Counts of what arrived (read after streaming).
    std::int64_t GetBlocksReceived() const { return m_blocks; }
    std::int64_t GetBytesReceived() const { return m_bytes; }
    int GetEndsOfStream() const { return m_endsOfStream; }

private:
    friend class CStreamSinkPin;

    CCritSec m_lock;
    CStreamSinkPin m_pin;
    IStreamConsumer* m_consumer;
    std::int64_t m_blocks = 0;
    std::int64_t m_bytes = 0;
    int m_endsOfStream = 0;
};

} // namespace SondrelHost
