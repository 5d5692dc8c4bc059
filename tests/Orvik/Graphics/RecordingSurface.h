// Fixtures of the image tests: a real draw surface on a 32-bit DIB that also records every image and
// bitmap it is asked to draw, in order, so a test can check both what was asked and what came out;
// and images of given pixels.
#pragma once

#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/BitmapSurface.h"
#include "Orvik/Graphics/IImage.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

namespace ImageDrawTest {

struct SDrawCall {
    enum class EKind { Image, Bitmap, StretchedImage };
    EKind kind;
    HBITMAP handle;
    Orvik::Core::C2DRectangle source; // for the plain draws: the source point and the size
    Orvik::Core::C2DRectangle destination;
    int opacity; // -1 for a copy

    bool operator==(const SDrawCall& other) const {
        return kind == other.kind && handle == other.handle && source == other.source &&
               destination == other.destination && opacity == other.opacity;
    }
};

inline std::ostream& operator<<(std::ostream& out, const SDrawCall& call) {
    return out << "{kind " << static_cast<int>(call.kind) << ", source {" << call.source.x << ", " << call.source.y
               << ", " << call.source.width << ", " << call.source.height << "}, destination {" << call.destination.x
               << ", " << call.destination.y << ", " << call.destination.width << ", " << call.destination.height
               << "}, opacity " << call.opacity << "}";
}

class CRecordingSurface : public Orvik::Graphics::CBitmapSurface {
public:
    using C2DPoint = Orvik::Core::C2DPoint;
    using C2DRectangle = Orvik::Core::C2DRectangle;
    using C2DSize = Orvik::Core::C2DSize;

    CRecordingSurface(HBITMAP bitmap, HDC dc) : CBitmapSurface(bitmap, dc) {}

    void DrawImage(const Orvik::Graphics::IImage& image, const C2DPoint& source, const C2DPoint& destination,
                   const C2DSize& size) override {
        Record(SDrawCall::EKind::Image, image.GetHandle(), {source, size}, {destination, size}, -1);
        CBitmapSurface::DrawImage(image, source, destination, size);
    }
    void DrawImage(const Orvik::Graphics::IImage& image, const C2DPoint& source, const C2DPoint& destination,
                   const C2DSize& size, int opacity) override {
        Record(SDrawCall::EKind::Image, image.GetHandle(), {source, size}, {destination, size}, opacity);
        CBitmapSurface::DrawImage(image, source, destination, size, opacity);
    }
    void StretchImage(const Orvik::Graphics::IImage& image, const C2DRectangle& source,
                      const C2DRectangle& destination) override {
        Record(SDrawCall::EKind::StretchedImage, image.GetHandle(), source, destination, -1);
        CBitmapSurface::StretchImage(image, source, destination);
    }
    void DrawBitmap(const Orvik::Graphics::IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination,
                    const C2DSize& size) override {
        Record(SDrawCall::EKind::Bitmap, bitmap.GetHandle(), {source, size}, {destination, size}, -1);
        CBitmapSurface::DrawBitmap(bitmap, source, destination, size);
    }
    void DrawBitmap(const Orvik::Graphics::IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination,
                    const C2DSize& size, int opacity) override {
        Record(SDrawCall::EKind::Bitmap, bitmap.GetHandle(), {source, size}, {destination, size}, opacity);
        CBitmapSurface::DrawBitmap(bitmap, source, destination, size, opacity);
    }

    std::vector<SDrawCall> calls;

private:
    void Record(SDrawCall::EKind kind, HBITMAP handle, const C2DRectangle& source, const C2DRectangle& destination,
                int opacity) {
        calls.push_back({kind, handle, source, destination, opacity});
    }
};

// A cleared 32-bit target and a recording surface drawing into it.
struct SRecordingTarget {
    SRecordingTarget(int width, int height) : bitmap({width, height}, 32) {
        bitmap.Clear();
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, bitmap.GetHandle());
        surface = std::make_unique<CRecordingSurface>(bitmap.GetHandle(), dc);
        surface->SetPreviousBitmap(previous);
    }
    Orvik::Graphics::CDIBBitmap bitmap;
    std::unique_ptr<CRecordingSurface> surface;
};

// A width x height 32-bit image of the given words, top row first (each A << 24 | R << 16 | G << 8 |
// B, premultiplied as loaded images are).
inline std::unique_ptr<Orvik::Graphics::ISharedImage> MakeTestImage(int width, int height,
                                                                    const std::vector<std::uint32_t>& words) {
    Orvik::Graphics::CDIBBitmap bitmap({width, height}, 32);
    auto* pixels = static_cast<std::uint32_t*>(bitmap.GetBits());
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels + static_cast<std::size_t>(height - 1 - y) * width, words.data() + y * width,
                    static_cast<std::size_t>(width) * 4);
    return std::unique_ptr<Orvik::Graphics::ISharedImage>(bitmap.CreateSharedImage());
}

// The same word everywhere.
inline std::unique_ptr<Orvik::Graphics::ISharedImage> MakeTestImage(int width, int height, std::uint32_t word) {
    return MakeTestImage(width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, word));
}

// The words of a 32-bit bitmap or image, top row first.
inline std::vector<std::uint32_t> WordsOf(HBITMAP bitmap) {
    const Orvik::Core::C2DSize size = Orvik::Graphics::GetBitmapSize(bitmap);
    const auto* pixels = static_cast<const std::uint32_t*>(Orvik::Graphics::GetBitmapBits(bitmap));
    std::vector<std::uint32_t> words;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            words.push_back(pixels[static_cast<std::size_t>(size.height - 1 - y) * size.width + x]);
    return words;
}

} // namespace ImageDrawTest
