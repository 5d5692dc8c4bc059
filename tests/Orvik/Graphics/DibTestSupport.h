// Fixtures of the bitmap-surface tests: a DIB bitmap of the layer with a draw surface on it, and
// its pixels read straight from memory as raw values of the pixel format.
#pragma once

#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Platform/Desktop.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace GraphicsTest {

// The raw value of a pixel: the 32-bit word, B | G << 8 | R << 16 for 24 bits, the 16-bit word, or
// the grey byte. y counts from the top.
inline std::uint32_t ReadDibValue(const Orvik::Graphics::IBitmap& bitmap, int x, int y) {
    const Orvik::Core::C2DSize size = bitmap.GetSize();
    const int bits = bitmap.GetBitsPerPixel();
    const auto* row = static_cast<const std::uint8_t*>(bitmap.GetBits()) +
                      (size.height - 1 - y) * Orvik::Graphics::GetDIBRowBytes(size.width, bits);
    const std::uint8_t* pixel = row + x * bits / 8;
    std::uint32_t value = 0;
    std::memcpy(&value, pixel, static_cast<std::size_t>(bits / 8));
    return value;
}

// Every pixel whose raw value is not 0.
inline std::map<std::pair<int, int>, std::uint32_t> NonZeroDibValues(const Orvik::Graphics::IBitmap& bitmap) {
    std::map<std::pair<int, int>, std::uint32_t> values;
    const Orvik::Core::C2DSize size = bitmap.GetSize();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            if (const std::uint32_t value = ReadDibValue(bitmap, x, y); value != 0)
                values[{x, y}] = value;
    return values;
}

// When ORVIK_GRAPHICS_PNG_DIR names a folder, writes the bitmap there as "<name>.png", each pixel
// `scale` times enlarged, its colour over black (premultiplied as it is), for a person to look at.
inline void SaveDibForViewing(const Orvik::Graphics::IBitmap& bitmap, const std::string& name, int scale = 1) {
    const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR");
    if (folder == nullptr)
        return;
    const Orvik::Core::C2DSize size = bitmap.GetSize();
    Platform::Desktop::SImage image;
    image.width = size.width * scale;
    image.height = size.height * scale;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t value = ReadDibValue(bitmap, x / scale, y / scale);
            std::uint8_t* out = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
            const int bits = bitmap.GetBitsPerPixel();
            if (bits == 16) {
                out[0] = static_cast<std::uint8_t>((value & 0x1F) << 3);
                out[1] = static_cast<std::uint8_t>(((value >> 5) & 0x1F) << 3);
                out[2] = static_cast<std::uint8_t>(((value >> 10) & 0x1F) << 3);
            } else if (bits == 8) {
                out[0] = out[1] = out[2] = static_cast<std::uint8_t>(value);
            } else {
                out[0] = static_cast<std::uint8_t>(value);
                out[1] = static_cast<std::uint8_t>(value >> 8);
                out[2] = static_cast<std::uint8_t>(value >> 16);
            }
            out[3] = 255;
        }
    Platform::Desktop::SavePng(image, std::string(folder) + "/" + name + ".png");
}

// A cleared DIB of the layer and a surface drawing into it.
struct SDibTarget {
    SDibTarget(int width, int height, int bits) : bitmap({width, height}, bits) {
        bitmap.Clear();
        surface.reset(bitmap.CreateDrawSurface(nullptr));
    }
    Orvik::Graphics::CDIBBitmap bitmap;
    std::unique_ptr<Orvik::Graphics::IDrawSurface> surface;
};

} // namespace GraphicsTest
