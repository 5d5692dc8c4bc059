// Fixtures of the film-strip widget tests: strip images of numbered frames, each frame one colour
// that tells its number and the strip it comes from, and the frame a picture shows, read back from
// its drawn pixels.
#pragma once

#include "Orvik/Graphics/2DGraphics.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/IImage.h"
#include "Platform/Desktop.h"
#include "Platform/Win32.h"

#include "Orvik/Graphics/DibTestSupport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace FilmStripTest {

// The colour of frame `frame` of strip `strip` (frames up to 65534, strips up to 15): red holds the
// strip (in steps of 16, so that a person tells the strips apart), green and blue the frame; opaque.
constexpr std::uint32_t FrameColour(int strip, int frame) {
    return 0xFF000000u | static_cast<std::uint32_t>(strip * 16) << 16 | static_cast<std::uint32_t>(frame + 1);
}

// Frame numbers read back from a drawn pixel; -1 where nothing was drawn.
struct SShownFrame {
    int strip = -1;
    int frame = -1;
    bool operator==(const SShownFrame&) const = default;
};

inline SShownFrame DecodeFrameColour(std::uint32_t word) {
    if ((word & 0xFFFFFFu) == 0)
        return {};
    return {static_cast<int>(word >> 16 & 0xFF) / 16, static_cast<int>(word & 0xFFFF) - 1};
}

// The same from a colour the user sees (a window capture's pixel).
inline SShownFrame DecodeSeenColour(COLORREF colour) {
    return DecodeFrameColour(static_cast<std::uint32_t>(GetRValue(colour)) << 16 |
                             static_cast<std::uint32_t>(GetGValue(colour)) << 8 | GetBValue(colour));
}

// A strip of `frames` frames of frameWidth x frameHeight, stacked top to bottom or side by side.
inline Platform::Desktop::SImage MakeStripPixels(int strip, int frames, int frameWidth, int frameHeight,
                                                 bool horizontal = false) {
    Platform::Desktop::SImage image;
    image.width = horizontal ? frameWidth * frames : frameWidth;
    image.height = horizontal ? frameHeight : frameHeight * frames;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int frame = horizontal ? x / frameWidth : y / frameHeight;
            const std::uint32_t colour = FrameColour(strip, frame);
            std::uint8_t* pixel = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(colour);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour >> 16);
            pixel[3] = 255;
        }
    return image;
}

// The same strip as an image in memory.
inline std::unique_ptr<Orvik::Graphics::ISharedImage> MakeStrip(int strip, int frames, int frameWidth, int frameHeight,
                                                                bool horizontal = false) {
    const Platform::Desktop::SImage pixels = MakeStripPixels(strip, frames, frameWidth, frameHeight, horizontal);
    Orvik::Graphics::CDIBBitmap bitmap({pixels.width, pixels.height}, 32);
    auto* words = static_cast<std::uint32_t*>(bitmap.GetBits());
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint8_t* pixel = &pixels.pixels[(static_cast<std::size_t>(y) * pixels.width + x) * 4];
            words[static_cast<std::size_t>(pixels.height - 1 - y) * pixels.width + x] =
                static_cast<std::uint32_t>(pixel[3]) << 24 | static_cast<std::uint32_t>(pixel[2]) << 16 |
                static_cast<std::uint32_t>(pixel[1]) << 8 | pixel[0];
        }
    return std::unique_ptr<Orvik::Graphics::ISharedImage>(bitmap.CreateSharedImage());
}

// Draws the picture over a cleared bitmap of its size (at least 1 x 1) and reads the frame shown at
// (x, y); when `pngName` is given and ORVIK_GRAPHICS_PNG_DIR names a folder, saves what was drawn.
inline SShownFrame FrameShown(Orvik::Graphics::I2DGraphics& picture, int x = 0, int y = 0,
                              const std::string& pngName = {}) {
    const Orvik::Core::C2DSize size = picture.GetSize();
    GraphicsTest::SDibTarget target(size.width > 0 ? size.width : 1, size.height > 0 ? size.height : 1, 32);
    picture.Draw(*target.surface, nullptr);
    if (!pngName.empty())
        GraphicsTest::SaveDibForViewing(target.bitmap, pngName, 8);
    return DecodeFrameColour(GraphicsTest::ReadDibValue(target.bitmap, x, y));
}

} // namespace FilmStripTest
