// The XML library as the skin reader uses it: initialised once for the module's life, and texts
// converted between its UTF-16 and the framework's UTF-8 whatever the process locale is.
#pragma once

#include "Orvik/Core/CharString.h"

#include <xercesc/util/XercesDefs.hpp>

namespace Orvik::SkinEngine {

// Initialises the library on first use, under a lock, and terminates it when the module unloads:
// readers made at any time on any thread find it ready. False when initialisation failed (it is
// tried again on the next call).
bool InitializeXMLLibrary();

// The text as UTF-8; null, or a text that cannot be converted, gives the empty text.
Core::CCharString TranscodeToUtf8(const XMLCh* text);

// A UTF-8 text as the library's UTF-16, for as long as the object lives.
class CXMLText {
public:
    explicit CXMLText(const char* text);
    CXMLText(const CXMLText&) = delete;
    CXMLText& operator=(const CXMLText&) = delete;
    ~CXMLText();

    const XMLCh* Get() const { return m_text; }

private:
    XMLCh* m_text = nullptr;
};

} // namespace Orvik::SkinEngine
