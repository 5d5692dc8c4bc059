// What the WGL stand-in's sources share: the fixed list of pixel formats, the GL buffers that
// contexts render into, and the lookup of a DC's window. Not part of the platform's interface.
#pragma once

#include "Platform/Win32.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Platform::Internal {

struct CWindowRecord;

struct SPixelFormat {
    bool doubleBuffer = false;
    int colourBits = 0; // red, green and blue together
    int alphaBits = 0;
    int depthBits = 0;
    int stencilBits = 0;
    int samples = 0; // 0: no sample buffer
};

// Index n of the list is format n + 1.
constexpr SPixelFormat PixelFormats[] = {
    {true, 24, 8, 24, 0, 0},
    {false, 24, 8, 24, 0, 0},
    {true, 24, 8, 24, 0, 4},
    {true, 24, 8, 24, 0, 2},
};
constexpr int PixelFormatCount = static_cast<int>(sizeof(PixelFormats) / sizeof(PixelFormats[0]));

constexpr bool IsPixelFormat(int format) { return format >= 1 && format <= PixelFormatCount; }
constexpr const SPixelFormat& PixelFormatOf(int format) { return PixelFormats[format - 1]; }

// The pixels a context renders into: RGBA bytes, bottom row first (as the renderer leaves them).
// Never resized: a window whose size changed gets a new buffer at its next bind, and the old one
// lives on while a context is bound to it. An unshown buffer (1 x 1) is what a window without
// pixels or with an empty client area is bound to; SwapBuffers copies nothing from it.
struct CGlBuffer {
    int width = 1;
    int height = 1;
    bool shown = false;
    std::unique_ptr<std::uint8_t[]> pixels;

    static std::shared_ptr<CGlBuffer> Make(int width, int height, bool shown);
};

// wglChoosePixelFormatARB, as wglGetProcAddress hands it out.
BOOL ChoosePixelFormatArb(HDC dc, const int* integerAttributes, const FLOAT* floatAttributes, UINT maxFormats,
                          int* formats, UINT* count);

// The window record of a window DC, under the window manager's lock; null (with the last error
// set) for a DC that is not a live window's.
CWindowRecord* WindowOfDcLocked(HDC dc);

} // namespace Platform::Internal
