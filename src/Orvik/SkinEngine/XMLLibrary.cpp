// The XML library's life in the module and the UTF-8 conversion of its texts.
#include "Orvik/SkinEngine/XMLLibrary.h"

#include "Orvik/SkinEngine/XMLBlockCache.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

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
    if (text == nullptr)
        return Core::CCharString();
    try {
        const xercesc::TranscodeToStr transcoded(text, kUtf8);
        return Core::CCharString(reinterpret_cast<const char*>(transcoded.str()));
    } catch (...) {
        return Core::CCharString();
    }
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
