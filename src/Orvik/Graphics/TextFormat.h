// How a text is laid out in a rectangle: single line or word wrap, and its alignments.
#pragma once

#include <cstdint>

namespace Orvik::Graphics {

class CTextFormat {
public:
    enum EFlags : std::uint8_t { kSingleLine = 1, kWordWrap = 2 };
    enum EVertical : std::int32_t { kTop = 0, kVCenter = 1, kBottom = 2 };
    enum EHorizontal : std::int32_t { kLeft = 0, kHCenter = 1, kRight = 2 };

    CTextFormat() = default;
    CTextFormat(std::uint8_t flags, std::int32_t verticalAlignment, std::int32_t horizontalAlignment)
        : flags(flags), verticalAlignment(verticalAlignment), horizontalAlignment(horizontalAlignment) {}

    bool IsSingleLine() const { return (flags & kSingleLine) != 0; }
    bool IsWordWrap() const { return (flags & kWordWrap) != 0; }

    std::uint8_t flags = 0;
    std::int32_t verticalAlignment = kTop;
    std::int32_t horizontalAlignment = kLeft;
};

} // namespace Orvik::Graphics
