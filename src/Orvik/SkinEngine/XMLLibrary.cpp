// The XML library's life in the module and the UTF-8 conversion of its texts.
#include "Orvik/SkinEngine/XMLLibrary.h"

#include "Orvik/SkinEngine/XMLBlockCache.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <type_traits>

namespace Orvik::SkinEngine {

namespace {

static_assert(std::is_same_v<XMLCh, XMLLibraryChar>, "the header names the library's character");

constexpr const char* kUtf8 = "UTF-8";

// Terminating at every read's end would pull the library from under readers of other threads and
// from under collection items that read later without a read of their own.
class CXMLLibrary {
public:
    CXMLLibrary() = default;
    CXMLLibrary(const CXMLLibrary&) = delete;
    CXMLLibrary& operator=(const CXMLLibrary&) = delete;
    ~CXMLLibrary() {
        if (m_initialized) {
            xercesc::XMLPlatformUtils::Terminate();
            StopKeepingXMLBlocks();
        }
    }

    bool Initialize() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_initialized)
            return true;
        try {
            // The language of the library's own messages. The library's own memory stays its
            // default: a manager given here serves the whole process until the last Terminate,
            // also other modules' copies of the framework after this one is unloaded. The
            // readers take theirs from the skin reader (SkinParser.cpp).
            xercesc::XMLPlatformUtils::Initialize("en_US");
            m_initialized = true;
        } catch (...) {
        }
        return m_initialized;
    }

private:
    std::mutex m_mutex;
    bool m_initialized = false;
};

} // namespace

bool InitializeXMLLibrary() {
    static CXMLLibrary library;
    return library.Initialize();
}

Core::CCharString TranscodeToUtf8(const XMLCh* text) {
    Core::CCharString converted;
    TranscodeToUtf8(text, converted);
    return converted;
}

// Written here rather than through the library's transcoder, which makes a transcoder object and
// a buffer for every text: the reader converts every element name, attribute name and value.
void TranscodeToUtf8(const XMLCh* text, Core::CCharString& into) {
    into.Clear(false);
    if (text == nullptr)
        return;
    constexpr int kChunk = 256;
    char chunk[kChunk];
    int used = 0;
    for (const XMLCh* unit = text; *unit != 0; ++unit) {
        std::uint32_t code = *unit;
        if (code >= 0xD800 && code <= 0xDFFF) {
            const std::uint32_t low = unit[1];
            if (code > 0xDBFF || low < 0xDC00 || low > 0xDFFF) {
                into.Clear(false);
                return;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            ++unit;
        }
        if (used > kChunk - 4) {
            into.AppendChars(chunk, used, false);
            used = 0;
        }
        if (code < 0x80) {
            chunk[used++] = static_cast<char>(code);
        } else if (code < 0x800) {
            chunk[used++] = static_cast<char>(0xC0 | (code >> 6));
            chunk[used++] = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            chunk[used++] = static_cast<char>(0xE0 | (code >> 12));
            chunk[used++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            chunk[used++] = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            chunk[used++] = static_cast<char>(0xF0 | (code >> 18));
            chunk[used++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            chunk[used++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            chunk[used++] = static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    into.AppendChars(chunk, used, false);
}

CXMLText::CXMLText(const char* text) {
    try {
        const xercesc::TranscodeFromStr transcoded(reinterpret_cast<const XMLByte*>(text != nullptr ? text : ""),
                                                   std::strlen(text != nullptr ? text : ""), kUtf8);
        m_text = xercesc::XMLString::replicate(transcoded.str());
    } catch (...) {
        m_text = nullptr;
    }
}

CXMLText::~CXMLText() { xercesc::XMLString::release(&m_text); }

} // namespace Orvik::SkinEngine
