// Splits a framework string into the tokens between separator characters (';' unless set
// otherwise): enumeration texts and ';'-separated lists of object ids are read with it.
#pragma once

#include "Orvik/Core/CharString.h"

namespace Orvik::Core {

// A pass reads: First(); while (!IsAtEnd()) { use GetToken(); Next(); }. Adjacent separators give
// an empty token between them, a leading separator an empty first token and a trailing separator
// an empty last token; an empty source gives no token at all.
class CCharStringTokenizer {
public:
    // `source` is not owned and must stay unchanged while the tokenizer is used.
    explicit CCharStringTokenizer(const CCharString* source) : m_source(source) {}

    void SetSeparator(char separator) { m_separator = separator; }

    void First();
    void Next();
    const CCharString& GetToken() const { return m_token; }
    bool IsAtEnd() const { return m_atEnd; }

private:
    int SourceLength() const { return m_source != nullptr ? m_source->GetLength() : 0; }
    void EndPass();

    CCharString m_token;
    const CCharString* m_source;
    char m_separator = ';';
    int m_position = 0; // index in the source of the separator that ends the current token
    bool m_atEnd = false;
};

} // namespace Orvik::Core
