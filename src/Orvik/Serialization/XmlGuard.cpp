// The check run over XML text before the XML library parses it.
#include "Orvik/Serialization/XmlGuard.h"

#include <cstring>
#include <string_view>

namespace Orvik::Serialization {

namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The library starts an element at '<' followed by a letter, '_' or any byte from 127 on (which
// it takes for a letter of a multi-byte encoding); its names go on with digits, '-', '.' and ':'.
bool StartsName(unsigned char c) { return IsAsciiLetter(c) || c == '_' || c >= 127; }
bool ContinuesName(unsigned char c) { return StartsName(c) || IsAsciiDigit(c) || c == '-' || c == '.' || c == ':'; }

// True when every lead byte is followed by its continuation bytes.
bool HasWholeMultiByteSequences(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0xC0)
            continue;
        const std::size_t continuations = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        for (std::size_t k = 1; k <= continuations; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += continuations;
    }
    return true;
}

class CNestingScanner {
public:
    CNestingScanner(std::string_view text, int maximumAttributes)
        : m_text(text), m_maximumAttributes(maximumAttributes) {}

    // False when the nesting or an element's attributes pass their limits or a declaration cannot
    // be read safely.
    bool IsWithin(int maximumNesting) {
        int depth = 0;
        while (m_at < m_text.size() && !m_stopped) {
            if (m_text[m_at] != '<') {
                ++m_at;
                continue;
            }
            if (StartsWith("</", false)) {
                // At the top level the library reads a stray end tag as unknown markup.
                if (depth > 0)
                    --depth;
                SkipPastChar('>');
            } else if (StartsWith("<?xml", true)) {
                if (!SkipDeclaration())
                    return false;
            } else if (StartsWith("<!--", false)) {
                SkipPast(4, "-->");
            } else if (StartsWith("<![CDATA[", false)) {
                SkipPast(9, "]]>");
            } else if (m_at + 1 < m_text.size() && StartsName(static_cast<unsigned char>(m_text[m_at + 1]))) {
                // An element that closes itself still lies one level below its parent.
                if (depth + 1 > maximumNesting)
                    return false;
                bool closed = false;
                if (!SkipStartTag(closed))
                    return false;
                if (!closed)
                    ++depth;
            } else {
                // "<!" markup, processing instructions and a stray '<' are unknown markup to the
                // library, read to the first '>' whatever quotes they hold.
                SkipPastChar('>');
            }
        }
        return true;
    }

private:
    bool StartsWith(std::string_view prefix, bool ignoreCase) const {
        if (m_text.size() - m_at < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = m_text[m_at + i];
            if (ignoreCase && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i])
                return false;
        }
        return true;
    }

    // From `skip` characters on, past the next `end`; to the end of the text when there is none.
    void SkipPast(std::size_t skip, std::string_view end) {
        const std::size_t found = m_text.find(end, m_at + skip);
        m_at = found == std::string_view::npos ? m_text.size() : found + end.size();
    }
    void SkipPastChar(char end) { SkipPast(1, std::string_view(&end, 1)); }

    void SkipSpace() {
        while (m_at < m_text.size() && IsSpace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }

    // Past a start tag; `closed` when it closed itself with "/>". A quote opens a quoted value: the
    // library takes a quote nowhere else in a tag without stopping on an error. Every attribute the
    // library reads takes one '=' outside the quoted values, so their count bounds the attributes;
    // false when it passes the limit.
    bool SkipStartTag(bool& closed) {
        int equalSigns = 0;
        closed = false;
        for (++m_at; m_at < m_text.size(); ++m_at) {
            const char c = m_text[m_at];
            if (c == '"' || c == '\'') {
                SkipPastChar(c);
                --m_at;
            } else if (c == '=') {
                if (++equalSigns > m_maximumAttributes)
                    return false;
            } else if (c == '/' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '>') {
                m_at += 2;
                closed = true;
                return true;
            } else if (c == '>') {
                ++m_at;
                return true;
            }
        }
        return true;
    }

    // Past a declaration, read as the library reads it: it ends at a '>' found between its
    // values, and only the values of "version", "encoding" and "standalone" may hold a quoted '>'.
    // False when it holds a byte from 0x80 on. Where the library would stop on an error, the
    // scanning stops too.
    bool SkipDeclaration() {
        const std::size_t start = m_at;
        m_at += 5;
        while (m_at < m_text.size()) {
            if (m_text[m_at] == '>') {
                ++m_at;
                return IsAscii(start, m_at);
            }
            SkipSpace();
            if (StartsWith("version", true) || StartsWith("encoding", true) || StartsWith("standalone", true)) {
                if (!SkipDeclarationValue())
                    return IsAscii(start, m_at);
            } else {
                while (m_at < m_text.size() && m_text[m_at] != '>' &&
                       !IsSpace(static_cast<unsigned char>(m_text[m_at])))
                    ++m_at;
            }
        }
        return IsAscii(start, m_at);
    }

    // Past name = value; false (and the scanning stopped) where the library reports an error.
    bool SkipDeclarationValue() {
        while (m_at < m_text.size() && ContinuesName(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
        SkipSpace();
        if (m_at >= m_text.size() || m_text[m_at] != '=')
            return Stop();
        ++m_at;
        SkipSpace();
        if (m_at >= m_text.size())
            return Stop();
        const char c = m_text[m_at];
        if (c == '"' || c == '\'') {
            SkipPastChar(c);
            return true;
        }
        for (; m_at < m_text.size(); ++m_at) {
            const char v = m_text[m_at];
            if (IsSpace(static_cast<unsigned char>(v)) || v == '/' || v == '>')
                return true;
            if (v == '"' || v == '\'')
                return Stop();
        }
        return true;
    }

    bool Stop() {
        m_stopped = true;
        return false;
    }

    bool IsAscii(std::size_t from, std::size_t to) const {
        for (std::size_t i = from; i < to && i < m_text.size(); ++i) {
            if (static_cast<unsigned char>(m_text[i]) >= 0x80)
                return false;
        }
        return true;
    }

    std::string_view m_text;
    int m_maximumAttributes;
    std::size_t m_at = 0;
    bool m_stopped = false;
};

} // namespace

bool IsXmlTextSafeToParse(const char* text, std::size_t size, int maximumNesting, int maximumAttributes) {
    if (text == nullptr)
        return size == 0;
    const void* nul = std::memchr(text, '\0', size);
    const std::string_view content(text, nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text)
                                                        : size);
    return HasWholeMultiByteSequences(content) && CNestingScanner(content, maximumAttributes).IsWithin(maximumNesting);
}

} // namespace Orvik::Serialization
