// A 32-bit top-down DIB section selected into a memory DC: the drawing target the platform
// benchmarks share.
#pragma once

#include "Platform/Win32.h"

// Keeps a bitmap and its memory DC together for one lifetime, so that a benchmark can draw through
// the DC or write pixels directly through bits.
class CBenchDibSection {
public:
    CBenchDibSection(int width, int height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = CreateCompatibleDC(nullptr);
        previous = SelectObject(dc, bitmap);
    }
    ~CBenchDibSection() {
        // A bitmap cannot be deleted while a DC still has it selected, so the original one goes
        // back first.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    CBenchDibSection(const CBenchDibSection&) = delete;
    CBenchDibSection& operator=(const CBenchDibSection&) = delete;

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    void* bits = nullptr;
};
