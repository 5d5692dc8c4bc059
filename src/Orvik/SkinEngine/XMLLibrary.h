// The XML library as the skin reader uses it: initialised once for the module's life, and texts
// converted between its UTF-16 and the framework's UTF-8 whatever the process locale is. Its own
// headers stay in the sources that drive it (SkinParser.cpp and XMLLibrary.cpp).
#pragma once

#include "Orvik/Core/CharString.h"

namespace Orvik::SkinEngine {

// The library's character: a UTF-16 code unit (checked where the library is included).
using XMLLibraryChar = char16_t;

// Initialises the library on first use, under a lock, and terminates it when the module unloads:
// readers made at any time on any thread find it ready. False when initialisation failed (it is
// tried again on the next call).
bool InitializeXMLLibrary();

// The text as UTF-8; null, or a text that cannot be converted (a surrogate without its pair),
// gives the empty text.
Core::CCharString TranscodeToUtf8(const XMLLibraryChar* text);

// The same into `into`, whose buffer is kept: a reader that converts every name and value of a
// file through one string allocates only when a text is longer than any before it.
void TranscodeToUtf8(const XMLLibraryChar* text, Core::CCharString& into);

// A UTF-8 text as the library's UTF-16, for as long as the object lives.
class CXMLText {
public:
    explicit CXMLText(const char* text);
    CXMLText(const CXMLText&) = delete;
    CXMLText& operator=(const CXMLText&) = delete;
    ~CXMLText();

    const XMLLibraryChar* Get() const { return m_text; }

private:
    XMLLibraryChar* m_text = nullptr;
};

} // namespace Orvik::SkinEngine
