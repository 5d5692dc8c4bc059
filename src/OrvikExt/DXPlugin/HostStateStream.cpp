// The preset document framed in the host's persistence stream.
#include "OrvikExt/DXPlugin/HostStateStream.h"

#include "Orvik/Serialization/XmlDataObject.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace OrvikExt::DXPlugin {

namespace {

constexpr const char* kRootName = "Preset";
// The text is read in pieces of this size, so a forged length field costs at most one piece
// beyond what the stream holds.
constexpr ULONG kReadChunkBytes = 64 * 1024;
// The largest document read from a stream. A state is a few kilobytes; its parsed document takes
// many times the text's size in memory. A larger length field is refused only once the stream
// holds more than this, so a damaged length before a short stream still reads as truncated.
constexpr std::uint32_t kMaximumDocumentBytes = 64u << 20;

bool WriteAll(IStream* stream, const void* bytes, ULONG count) {
    ULONG written = 0;
    return SUCCEEDED(stream->Write(bytes, count, &written)) && written == count;
}

} // namespace

bool PrintPresetDocument(const Orvik::Serialization::ISerialize& state, char*& text) {
    text = nullptr;
    Orvik::Serialization::CXmlDataObject document(kRootName);
    if (!state.Serialize(document))
        return false;
    return document.SaveToText(text) && text != nullptr;
}

HRESULT WritePresetDocument(IStream* stream, const Orvik::Serialization::ISerialize& state) {
    if (stream == nullptr)
        return E_POINTER;
    char* printed = nullptr;
    if (!PrintPresetDocument(state, printed))
        return E_FAIL;
    const std::unique_ptr<char[]> text(printed);
    const std::size_t length = std::strlen(text.get()) + 1;
    if (length > UINT32_MAX)
        return E_FAIL;
    const auto lengthField = static_cast<std::uint32_t>(length);
    BYTE lengthBytes[4];
    for (int i = 0; i < 4; ++i)
        lengthBytes[i] = static_cast<BYTE>(lengthField >> (8 * i));
    if (!WriteAll(stream, lengthBytes, sizeof lengthBytes) || !WriteAll(stream, text.get(), lengthField))
        return E_FAIL;
    return S_OK;
}

EPresetDocumentRead ReadPresetDocument(IStream* stream, Orvik::Serialization::IDeSerialize& state) {
    if (stream == nullptr)
        return EPresetDocumentRead::NoLength;
    BYTE lengthBytes[4];
    ULONG read = 0;
    if (FAILED(stream->Read(lengthBytes, sizeof lengthBytes, &read)) || read != sizeof lengthBytes)
        return EPresetDocumentRead::NoLength;
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= static_cast<std::uint32_t>(lengthBytes[i]) << (8 * i);
    if (length == 0)
        return EPresetDocumentRead::NoLength;

    std::string body;
    while (body.size() < length) {
        if (body.size() >= kMaximumDocumentBytes)
            return EPresetDocumentRead::Failed;
        const ULONG wanted = static_cast<ULONG>(std::min<std::size_t>(kReadChunkBytes, length - body.size()));
        const std::size_t before = body.size();
        body.resize(before + wanted);
        read = 0;
        const HRESULT result = stream->Read(body.data() + before, wanted, &read);
        body.resize(before + (SUCCEEDED(result) ? std::min(read, wanted) : 0));
        if (FAILED(result) || read < wanted)
            return EPresetDocumentRead::Truncated;
    }

    // The text ends at its NUL; whatever a damaged stream put behind it is not XML.
    const std::size_t textLength = std::strlen(body.c_str());
    Orvik::Serialization::CXmlDataObject document(kRootName);
    if (textLength == 0 || !document.LoadFromText(body.data(), static_cast<int>(textLength)))
        return EPresetDocumentRead::Failed;
    return state.DeSerialize(document) ? EPresetDocumentRead::Loaded : EPresetDocumentRead::Rejected;
}

int PresetDocumentSizeMax(const Orvik::Serialization::ISerialize& state) {
    char* printed = nullptr;
    if (!PrintPresetDocument(state, printed))
        return 0;
    const std::unique_ptr<char[]> text(printed);
    const std::size_t length = std::strlen(text.get());
    const std::size_t size = 3 * (length + 1) / 2 + 4;
    return size > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(size);
}

} // namespace OrvikExt::DXPlugin
