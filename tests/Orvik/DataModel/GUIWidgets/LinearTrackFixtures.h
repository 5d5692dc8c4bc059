// Fixtures of the linear slider and meter tests: solid pictures whose colour tells the family
// (track, selected part, thumb) and the state index they were loaded for, and that colour read back
// from a drawn or a captured pixel.
#pragma once

#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/IImage.h"
#include "Orvik/Graphics/ImageCatalog.h"
#include "Platform/Win32.h"

#include <cstdint>
#include <memory>

namespace LinearTrackTest {

enum EFamily { kTrack = 0, kSelected = 1, kThumb = 2 };

// What a pixel shows: -1, -1 where nothing was drawn.
struct SShown {
    int family = -1;
    int state = -1;
    bool operator==(const SShown&) const = default;
};

// Red tells the family, green the state, blue is fixed; opaque.
constexpr std::uint32_t PictureColour(int family, int state) {
    return 0xFF000000u | static_cast<std::uint32_t>((family + 1) * 0x40) << 16 |
           static_cast<std::uint32_t>((state + 1) * 0x20) << 8 | 0x10u;
}

inline SShown DecodeRgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    if (blue != 0x10u || red == 0 || green == 0)
        return {};
    return {static_cast<int>(red / 0x40) - 1, static_cast<int>(green / 0x20) - 1};
}
inline SShown DecodeWord(std::uint32_t word) { return DecodeRgb(word >> 16 & 0xFF, word >> 8 & 0xFF, word & 0xFF); }
inline SShown DecodeSeen(COLORREF colour) { return DecodeRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

// A solid picture of the family and state.
inline std::unique_ptr<Orvik::Graphics::ISharedImage> MakePicture(int family, int state, int width, int height) {
    Orvik::Graphics::CDIBBitmap bitmap({width, height}, 32);
    auto* words = static_cast<std::uint32_t*>(bitmap.GetBits());
    for (int pixel = 0; pixel < width * height; ++pixel)
        words[pixel] = PictureColour(family, state);
    return std::unique_ptr<Orvik::Graphics::ISharedImage>(bitmap.CreateSharedImage());
}

// Fills every state of the three families of a slider or meter graphics: the track and selected
// pictures track.width x track.height, the thumb thumb.width x thumb.height (none when empty).
template <class Graphics>
void FillLinearPictures(Graphics& graphics, const Orvik::Core::C2DSize& track, const Orvik::Core::C2DSize& thumb) {
    for (int state = 0; state < Graphics::kImageCount; ++state) {
        graphics.GetTrackCatalog().SetImage(state, *MakePicture(kTrack, state, track.width, track.height), nullptr);
        graphics.GetSelectedCatalog().SetImage(state, *MakePicture(kSelected, state, track.width, track.height),
                                               nullptr);
        if (thumb.width > 0 && thumb.height > 0)
            graphics.GetThumbCatalog().SetImage(state, *MakePicture(kThumb, state, thumb.width, thumb.height), nullptr);
    }
}

} // namespace LinearTrackTest
