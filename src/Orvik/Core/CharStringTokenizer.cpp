// Splits a framework string into the tokens between separator characters.
#include "Orvik/Core/CharStringTokenizer.h"

#include <algorithm>

namespace Orvik::Core {

void CCharStringTokenizer::First() {
    if (SourceLength() == 0) {
        EndPass();
        return;
    }
    m_position = 0;
    m_atEnd = false;
    m_token.Clear(true);
    // A leading separator ends an empty first token at index 0.
    if (m_source->GetText()[0] != m_separator) {
        m_position = -1;
        Next();
    }
}

void CCharStringTokenizer::Next() {
    const int length = SourceLength();
    if (m_position >= length) {
        EndPass();
        return;
    }
    const int previous = m_position;
    const int found = m_source->FindCharFrom(m_separator, previous + 1);
    m_position = found >= 0 && found < length ? found : length;
    if (m_position - previous >= 2)
        m_token.SetSubString(*m_source, previous + 1, m_position - 1);
    else
        m_token.Clear(true); // two adjacent separators, or a separator as the last character
}

void CCharStringTokenizer::EndPass() {
    m_token.Clear(true);
    m_atEnd = true;
    m_position = std::max(SourceLength() + 1, 1); // the source's size, counting its NUL
}

} // namespace Orvik::Core
