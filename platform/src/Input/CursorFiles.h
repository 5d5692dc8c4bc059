// The reader of cursor files (the platform's .cur format). Not part of the platform's interface.
#pragma once

#include "Platform/Win32.h"

#include <cstddef>
#include <optional>

namespace Platform::Internal {

struct SCursorImage {
    int width = 0;
    int height = 0;
    POINT hotSpot{};
};

// The first image of a cursor file in memory, or nothing for bytes that are no cursor file this
// reader takes (never reading outside the `size` bytes).
std::optional<SCursorImage> ReadCursorImage(const BYTE* data, std::size_t size);
// A new cursor handle read from a cursor file (LoadCursorFromFileA, and LoadImageA with
// IMAGE_CURSOR); null with the last error set.
HCURSOR LoadCursorImage(LPCSTR fileName);

} // namespace Platform::Internal
