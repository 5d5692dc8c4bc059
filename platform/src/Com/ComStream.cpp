// The memory stream behind SHCreateMemStream: a byte vector shared with its clones, each with
// its own position.
#include "Platform/Win32.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace {

// Serves reads and writes from a growable byte vector held through a shared pointer. Clone copies
// the pointer and the current position, so a write or SetSize through one stream shows in its
// clones while each moves on its own. Read, Write and CopyTo work at the position and advance it;
// Seek may place it past the end, and a later Write there fills the gap with zeros. A new stream
// gets its first AddRef before it is handed out.
class CMemoryStream final : public Platform::TComObject<IStream, IID_IStream> {
public:
    CMemoryStream(std::shared_ptr<std::vector<BYTE>> bytes, ULONG capacityLimit)
        : m_bytes(std::move(bytes)), m_capacityLimit(capacityLimit) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
        return TComObject::QueryInterface(riid == IID_ISequentialStream ? IID_IStream : riid, object);
    }

    // Getting less than asked is no error: with 8 bytes stored, position 5 and a request for 10, 3
    // bytes are copied and S_FALSE tells the caller.
    STDMETHODIMP Read(void* buffer, ULONG bytes, ULONG* read) override {
        if (buffer == nullptr && bytes > 0)
            return STG_E_INVALIDPOINTER;
        const std::uint64_t size = m_bytes->size();
        const ULONG available =
            m_position >= size ? 0 : static_cast<ULONG>(std::min<std::uint64_t>(bytes, size - m_position));
        if (available > 0)
            std::memcpy(buffer, m_bytes->data() + m_position, available);
        m_position += available;
        if (read != nullptr)
            *read = available;
        return available == bytes ? S_OK : S_FALSE;
    }

    STDMETHODIMP Write(const void* buffer, ULONG bytes, ULONG* written) override {
        if (written != nullptr)
            *written = 0;
        if (buffer == nullptr && bytes > 0)
            return STG_E_INVALIDPOINTER;
        std::uint64_t end = m_position + bytes;
        HRESULT result = S_OK;
        // A write over the limit is cut, not refused: limit 10, position 8 and 5 bytes give end 10
        // and STG_E_MEDIUMFULL, with 2 bytes reported as written.
        if (end > m_capacityLimit) {
            // With the position already past the limit, max keeps end at the position, so count is
            // 0 and the subtraction below does not wrap.
            end = std::max<std::uint64_t>(m_position, m_capacityLimit);
            result = STG_E_MEDIUMFULL;
        }
        const auto count = static_cast<ULONG>(end - m_position);
        if (count > 0) {
            try {
                // Growing comes before the copy and the position change, so running out of memory
                // leaves the stream as it was. A write inside the data keeps the bytes after it.
                if (end > m_bytes->size())
                    m_bytes->resize(end, 0);
            } catch (const std::bad_alloc&) {
                return STG_E_INSUFFICIENTMEMORY;
            }
            std::memcpy(m_bytes->data() + m_position, buffer, count);
        }
        m_position = end;
        if (written != nullptr)
            *written = count;
        return result;
    }

    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        std::int64_t base = 0;
        switch (origin) {
        case STREAM_SEEK_SET:
            base = 0;
            break;
        case STREAM_SEEK_CUR:
            base = static_cast<std::int64_t>(m_position);
            break;
        case STREAM_SEEK_END:
            base = static_cast<std::int64_t>(m_bytes->size());
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        const std::int64_t offset = move.QuadPart;
        // The base is not negative, so adding a negative offset cannot overflow; a positive one is
        // checked by subtraction before the sum is formed. A refused seek leaves the position
        // alone.
        if ((offset < 0 && base + offset < 0) ||
            (offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset))
            return STG_E_INVALIDFUNCTION;
        m_position = static_cast<std::uint64_t>(base + offset);
        if (newPosition != nullptr)
            newPosition->QuadPart = m_position;
        return S_OK;
    }

    // Positions stay where they are, here and in clones; one that is now past the end reads
    // nothing.
    STDMETHODIMP SetSize(ULARGE_INTEGER newSize) override {
        if (newSize.QuadPart > m_capacityLimit)
            return STG_E_MEDIUMFULL;
        try {
            m_bytes->resize(newSize.QuadPart, 0);
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        return S_OK;
    }

    STDMETHODIMP CopyTo(IStream* target, ULARGE_INTEGER bytes, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override {
        if (target == nullptr)
            return STG_E_INVALIDPOINTER;
        const std::uint64_t size = m_bytes->size();
        // The request is cut to what is left, so passing the largest value copies the whole rest.
        const std::uint64_t available =
            m_position >= size ? 0 : std::min<std::uint64_t>(bytes.QuadPart, size - m_position);
        std::uint64_t done = 0;
        HRESULT result = S_OK;
        while (done < available) {
            // Write takes a ULONG count, so a large copy goes in pieces of at most 1 GiB: 2.5 GiB
            // needs three calls.
            const auto chunk = static_cast<ULONG>(std::min<std::uint64_t>(available - done, 1u << 30));
            ULONG chunkWritten = 0;
            result = target->Write(m_bytes->data() + m_position + done, chunk, &chunkWritten);
            done += chunkWritten;
            if (FAILED(result) || chunkWritten < chunk)
                break;
        }
        // Moves just over what the target reported as written, so after a failure the copy can go
        // on from there.
        m_position += done;
        if (read != nullptr)
            read->QuadPart = done;
        if (written != nullptr)
            written->QuadPart = done;
        return FAILED(result) ? result : S_OK;
    }

    STDMETHODIMP Commit(DWORD) override { return S_OK; }
    STDMETHODIMP Revert() override { return S_OK; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

    STDMETHODIMP Stat(STATSTG* statistics, DWORD) override {
        if (statistics == nullptr)
            return STG_E_INVALIDPOINTER;
        *statistics = STATSTG{};
        statistics->type = STGTY_STREAM;
        statistics->cbSize.QuadPart = m_bytes->size();
        return S_OK;
    }

    STDMETHODIMP Clone(IStream** clone) override {
        if (clone == nullptr)
            return STG_E_INVALIDPOINTER;
        // The nothrow form turns an allocation failure into a result code, as an exception must
        // not leave a COM method.
        auto* copy = new (std::nothrow) CMemoryStream(m_bytes, m_capacityLimit);
        if (copy == nullptr) {
            *clone = nullptr;
            return E_OUTOFMEMORY;
        }
        copy->m_position = m_position;
        copy->AddRef();
        *clone = copy;
        return S_OK;
    }

private:
    ~CMemoryStream() override = default;

    std::shared_ptr<std::vector<BYTE>> m_bytes;
    std::uint64_t m_position = 0;
    ULONG m_capacityLimit;
};

} // namespace

namespace Platform {

IStream* CreateLimitedMemoryStream(const BYTE* initial, UINT bytes, ULONG capacityLimit) {
    try {
        auto content = std::make_shared<std::vector<BYTE>>();
        // The bytes are copied, so the caller may free its buffer. A null initial gives an empty
        // stream whatever bytes says.
        if (initial != nullptr)
            content->assign(initial, initial + bytes);
        auto* stream = new CMemoryStream(std::move(content), capacityLimit);
        stream->AddRef();
        return stream;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace Platform

IStream* SHCreateMemStream(const BYTE* initial, UINT bytes) {
    return Platform::CreateLimitedMemoryStream(initial, bytes, std::numeric_limits<ULONG>::max());
}
