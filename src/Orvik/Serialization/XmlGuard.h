// The check run over XML text before the XML library parses it. The library parses, prints and
// frees elements recursively, so a document nested deep enough would overflow the stack; and in
// UTF-8 it steps over a multi-byte character by its lead byte alone, so a broken sequence would
// let it swallow markup or read past the end of the text; and it looks for every new attribute
// among the element's earlier ones, so the time of an element grows with the square of its
// attributes (40 000 of them took half a minute).
#pragma once

#include <cstddef>

namespace Orvik::Serialization {

// The deepest element nesting that the XML data object accepts. Stored documents stay far below.
constexpr int kMaximumXmlNesting = 256;
// The most attributes that the XML data object accepts on one element. Stored documents hold a
// handful per element.
constexpr int kMaximumXmlAttributes = 4096;

// True when the library may parse the `size` bytes of `text` (up to a NUL byte, where the library
// stops too): every byte from 0xC0 on is followed by the continuation bytes (0x80 to 0xBF) its
// UTF-8 sequence needs, no element opens more than `maximumNesting` levels deep and no start tag
// holds more than `maximumAttributes` '=' signs outside its quoted values. Nesting is
// counted the way the library reads markup: start tags (with quoted attribute values, "/>"
// closing them at once) open, end tags close, comments, CDATA sections, declarations and other
// markup are skipped the way the library skips them. Wherever the library would stop on an error,
// it cannot have gone deeper than this count, so accepted text never nests beyond the limit. A
// declaration holding bytes from 0x80 on is refused, since the library's reading of it would then
// depend on the process locale.
bool IsXmlTextSafeToParse(const char* text, std::size_t size, int maximumNesting, int maximumAttributes);

} // namespace Orvik::Serialization
