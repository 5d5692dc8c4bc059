// Fixtures of the graphics tests: a small 32-bit DIB section selected into a memory DC whose pixels
// are read straight from memory, and minimal bitmap, image and offscreen objects over a handle.
#pragma once

#include "Orvik/Graphics/IBitmap.h"
#include "Orvik/Graphics/IImage.h"
#include "Orvik/Graphics/IOffscreen.h"
#include "Platform/Desktop.h"
#include "Platform/Win32.h"
#include "platform/GdiTestSupport.h"

#include <cstdint>
#include <set>
#include <utility>

namespace GraphicsTest {

// A width x height DIB section of `bits` per pixel (bottom-up rows).
inline HBITMAP CreateTestDib(int width, int height, int bits, void** pixels) {
    const PlatformTest::SBitmapInfo info = PlatformTest::MakeInfo(width, height, bits);
    return CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, pixels, nullptr, 0);
}

// A 32-bit DIB selected into a memory DC; the DC can be handed to a surface (Release) or stays
// with the canvas, which deletes what it still holds.
class CDibCanvas {
public:
    explicit CDibCanvas(int width = 16, int height = 16) : m_width(width), m_height(height) {
        m_dc = CreateCompatibleDC(nullptr);
        void* pixels = nullptr;
        m_bitmap = CreateTestDib(width, height, 32, &pixels);
        m_pixels = static_cast<std::uint32_t*>(pixels);
        m_previous = SelectObject(m_dc, m_bitmap);
    }
    CDibCanvas(const CDibCanvas&) = delete;
    CDibCanvas& operator=(const CDibCanvas&) = delete;
    ~CDibCanvas() {
        if (m_dc != nullptr) {
            SelectObject(m_dc, m_previous);
            DeleteDC(m_dc);
        }
        DeleteObject(m_bitmap);
    }

    HDC GetDc() const { return m_dc; }
    // Gives the DC away with the bitmap selected (a surface deletes it); the bitmap stays readable.
    HDC ReleaseDc() {
        HDC dc = m_dc;
        m_dc = nullptr;
        return dc;
    }
    // Deletes the DC, freeing the bitmap to be selected elsewhere (a blit source).
    void DropDc() {
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
        m_dc = nullptr;
    }
    // The colour of a pixel, alpha left out (GDI writes alpha 0).
    COLORREF Pixel(int x, int y) const {
        const std::uint32_t value = m_pixels[(m_height - 1 - y) * m_width + x];
        return RGB(static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value));
    }
    int Red(int x, int y) const { return GetRValue(Pixel(x, y)); }
    void SetPixelValue(int x, int y, std::uint32_t value) { m_pixels[(m_height - 1 - y) * m_width + x] = value; }
    void Fill(COLORREF color) {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                SetPixelValue(x, y, GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color));
    }
    // The pixels that differ from `background`.
    std::set<std::pair<int, int>> Inked(COLORREF background = RGB(0, 0, 0)) const {
        std::set<std::pair<int, int>> inked;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (Pixel(x, y) != background)
                    inked.insert({x, y});
        return inked;
    }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    HBITMAP GetBitmap() const { return m_bitmap; }

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    std::uint32_t* m_pixels = nullptr;
};

// The pixels of a rectangle, columns x to x + width - 1 and rows y to y + height - 1.
inline std::set<std::pair<int, int>> PixelsOf(int x, int y, int width, int height) {
    std::set<std::pair<int, int>> pixels;
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            pixels.insert({column, row});
    return pixels;
}

// Only the handle and its description matter to the surfaces' blits.
class CTestBitmap : public Orvik::Graphics::IBitmap, public Orvik::Graphics::IImage {
public:
    explicit CTestBitmap(HBITMAP handle) : m_handle(handle) {}
    HBITMAP GetHandle() const override { return m_handle; }
    HBITMAP GetHandle() override { return m_handle; }
    Orvik::Core::C2DSize GetSize() const override { return {}; }
    int GetBitsPerPixel() const override { return 0; }
    const void* GetBits() const override { return nullptr; }
    void* GetBits() override { return nullptr; }
    Orvik::Graphics::IDrawSurface* CreateDrawSurface(const Orvik::Graphics::IDrawSurface*) const override {
        return nullptr;
    }
    Orvik::Graphics::IDrawSurface* CreateDrawSurface(const Orvik::Graphics::IDrawSurface*) override { return nullptr; }
    void Clear() override {}
    Orvik::Graphics::ISharedImage* CreateSharedImage() override { return nullptr; }
    Orvik::Graphics::IRGBPixelAccess* CreatePixelAccess() const override { return nullptr; }
    Orvik::Graphics::IRGBPixelAccess* CreatePixelAccess() override { return nullptr; }

private:
    HBITMAP m_handle;
};

class CTestOffscreen : public Orvik::Graphics::IOffscreen {
public:
    CTestOffscreen(HBITMAP handle, Orvik::Core::C2DSize size) : m_handle(handle), m_size(size) {}
    HBITMAP GetHandle() const override { return m_handle; }
    HBITMAP GetHandle() override { return m_handle; }
    Orvik::Core::C2DSize GetSize() const override { return m_size; }
    Orvik::Graphics::IDrawSurface* CreateDrawSurface(const Orvik::Graphics::IDrawSurface*) const override {
        return nullptr;
    }
    Orvik::Graphics::IDrawSurface* CreateDrawSurface(const Orvik::Graphics::IDrawSurface*) override { return nullptr; }

private:
    HBITMAP m_handle;
    Orvik::Core::C2DSize m_size;
};

} // namespace GraphicsTest
