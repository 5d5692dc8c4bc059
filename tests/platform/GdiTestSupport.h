// Test helpers of the GDI tests: a memory DC with a DIB section of a few pixels selected, read and
// written straight through the section's memory.
#pragma once

#include "Platform/Desktop.h"
#include "Platform/Win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace PlatformTest {

// A BITMAPINFO with room for a colour table of 256 entries or three masks.
struct SBitmapInfo {
    BITMAPINFOHEADER header{};
    RGBQUAD colours[256]{};
};

inline SBitmapInfo MakeInfo(int width, int height, int bitsPerPixel, std::vector<RGBQUAD> colours = {}) {
    SBitmapInfo info;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = static_cast<DWORD>(colours.size());
    std::copy(colours.begin(), colours.end(), info.colours);
    return info;
}

// A DIB section selected into its own memory DC; top-down unless asked otherwise.
class CCanvas {
public:
    CCanvas(int width, int height, int bitsPerPixel, std::vector<RGBQUAD> colours = {}, bool topDown = true)
        : m_width(width), m_height(height), m_bitsPerPixel(bitsPerPixel) {
        const SBitmapInfo info = MakeInfo(width, topDown ? -height : height, bitsPerPixel, std::move(colours));
        m_bitmap =
            CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &m_bits, nullptr, 0);
        m_dc = CreateCompatibleDC(nullptr);
        m_previous = SelectObject(m_dc, m_bitmap);
        m_stride = (width * bitsPerPixel + 31) / 32 * 4;
        m_topDown = topDown;
    }
    ~CCanvas() {
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    HDC Dc() const { return m_dc; }
    HBITMAP Bitmap() const { return m_bitmap; }
    BYTE* Row(int y) const {
        return static_cast<BYTE*>(m_bits) + static_cast<std::ptrdiff_t>(m_topDown ? y : m_height - 1 - y) * m_stride;
    }
    // A 32-bit pixel as stored: blue | green << 8 | red << 16 | alpha << 24.
    std::uint32_t At(int x, int y) const {
        std::uint32_t pixel;
        std::memcpy(&pixel, Row(y) + x * 4, 4);
        return pixel;
    }
    void Set(int x, int y, std::uint32_t pixel) { std::memcpy(Row(y) + x * 4, &pixel, 4); }
    void Fill(std::uint32_t pixel) {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                Set(x, y, pixel);
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width;
    int m_height;
    int m_bitsPerPixel;
    int m_stride = 0;
    bool m_topDown = true;
    void* m_bits = nullptr;
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_previous = nullptr;
};

} // namespace PlatformTest
