// The host graph's sink filter.
#include "StreamSink.h"

namespace SondrelHost {

namespace {
// Ends a filter graph by counting the blocks that arrive and passing their bytes to a consumer at
// once. The pin does the work, but the counters and the consumer pointer live in the filter, which
// holds the pin as a member and lends it its lock. Without a consumer the counts still advance.
constexpr CLSID StreamSinkClass = {0x3C51D0A7, 0x6E42, 0x4B19, {0x9F, 0x2D, 0x71, 0x0A, 0x8E, 0x54, 0xC3, 0x21}};
} // namespace

CStreamSinkPin::CStreamSinkPin(CStreamSinkFilter* filter, CCritSec* lock)
    : CBaseInputPin("stream sink input", filter, lock, nullptr, u"Input"), m_sink(filter) {}

HRESULT CStreamSinkPin::CheckMediaType(const CMediaType* type) { return Platform::CheckWaveAudioType(type); }

STDMETHODIMP CStreamSinkPin::Receive(IMediaSample* sample) {
    const HRESULT result = CBaseInputPin::Receive(sample);
    // Not a FAILED test: S_FALSE, the answer while a pin is flushing, is a success code, yet its
    // sample must not be counted or delivered.
    if (result != S_OK)
        return result;
    BYTE* buffer = nullptr;
    if (FAILED(sample->GetPointer(&buffer)))
        return E_POINTER;
    const LONG length = sample->GetActualDataLength();
    // Counted before the length check, so an empty block raises the block count but adds no bytes
    // and does not reach the consumer.
    ++m_sink->m_blocks;
    if (length > 0 && buffer != nullptr) {
        m_sink->m_bytes += length;
        if (m_sink->m_consumer != nullptr)
            m_sink->m_consumer->OnBlock(buffer, length);
    }
    return S_OK;
}

STDMETHODIMP CStreamSinkPin::EndOfStream() {
    ++m_sink->m_endsOfStream;
    if (m_sink->m_consumer != nullptr)
        m_sink->m_consumer->OnEndOfStream();
    return S_OK;
}

CStreamSinkFilter::CStreamSinkFilter(IStreamConsumer* consumer)
    : CBaseFilter("stream sink", nullptr, &m_lock, StreamSinkClass), m_pin(this, &m_lock), m_consumer(consumer) {}

} // namespace SondrelHost
