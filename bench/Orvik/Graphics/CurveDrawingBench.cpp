// The editor's hot path: a curve graph draws twelve spectrum curves each refresh tick straight into
// its host's 32-bit DIB. Time per frame and blended pixels per second on 32 and 24 bits, under a
// clip, and through the pen over GDI pixels for comparison; and what the alpha text path costs per
// label and the opaque pass per fill. With ORVIK_GRAPHICS_PNG_DIR set, one frame is written there
// as "curve-frame.png".
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/DrawSurface.h"
#include "Orvik/Graphics/Font.h"
#include "Orvik/Graphics/Rasterizer.h"
#include "Platform/Desktop.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::Graphics::CColor;
using Orvik::Graphics::CDIBBitmap;
using Orvik::Graphics::CFloatPoint;
using Orvik::Graphics::IDrawSurface;

constexpr int kCurves = 12;

// A spectrum-like curve: a level falling toward the right with a few resonant peaks, plus
// deterministic noise growing toward the right; flat and steep segments both occur, and the
// loudest peaks and deepest dips leave the picture.
std::vector<CFloatPoint> MakeCurve(int curve, int width, int height) {
    std::vector<CFloatPoint> points(static_cast<std::size_t>(width));
    std::uint32_t seed = 0x9E3779B9u * static_cast<std::uint32_t>(curve + 1);
    for (int x = 0; x < width; ++x) {
        const double t = static_cast<double>(x) / width;
        double level = 0.15 + 0.55 * t + 0.02 * curve;
        for (const double peak : {0.08, 0.23, 0.41, 0.67}) {
            const double distance = (t - peak - 0.01 * curve) * 60.0;
            level -= 0.22 / (1.0 + distance * distance);
        }
        seed = seed * 1664525u + 1013904223u;
        const double noise = ((seed >> 8) / 16777216.0 - 0.5) * 0.35 * t * t;
        points[static_cast<std::size_t>(x)] = {static_cast<float>(x), static_cast<float>((level + noise) * height)};
    }
    return points;
}

std::vector<std::vector<CFloatPoint>> MakeCurves(int width, int height) {
    std::vector<std::vector<CFloatPoint>> curves;
    for (int c = 0; c < kCurves; ++c)
        curves.push_back(MakeCurve(c, width, height));
    return curves;
}

CColor CurveColor(int curve) {
    return {static_cast<std::uint8_t>(60 + 15 * curve), static_cast<std::uint8_t>(255 - 12 * curve),
            static_cast<std::uint8_t>(120 + 10 * (curve % 4))};
}

// Counts the pixel writes of the rasteriser, for the pixel rate.
struct CCountingPixels {
    int GetOpacity() const { return 255; }
    void Blend(int, int, int) { ++count; }
    void Write(int, int) { ++count; }
    std::int64_t count = 0;
};

std::int64_t CountPixels(const std::vector<std::vector<CFloatPoint>>& curves, const C2DRectangle& clip) {
    CCountingPixels counter;
    const Orvik::Graphics::Rasterizer::CFloatBounds bounds{
        static_cast<float>(clip.x), static_cast<float>(clip.x + clip.width - 1), static_cast<float>(clip.y),
        static_cast<float>(clip.y + clip.height - 1)};
    for (const auto& curve : curves)
        Orvik::Graphics::Rasterizer::DrawAntiAliasedPolyline(counter, bounds, curve.data(),
                                                             static_cast<int>(curve.size()));
    return counter.count;
}

void DrawFrame(Orvik::Graphics::IBitmap& bitmap, IDrawSurface& surface,
               const std::vector<std::vector<CFloatPoint>>& curves) {
    bitmap.Clear();
    for (int c = 0; c < kCurves; ++c) {
        surface.SetColor(CurveColor(c));
        surface.DrawPolyline(curves[static_cast<std::size_t>(c)].data(),
                             static_cast<int>(curves[static_cast<std::size_t>(c)].size()));
    }
}

void SaveFrame(const CDIBBitmap& bitmap, const char* name) {
    const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR");
    if (folder == nullptr)
        return;
    const C2DSize size = bitmap.GetSize();
    Platform::Desktop::SImage image;
    image.width = size.width;
    image.height = size.height;
    image.pixels.resize(static_cast<std::size_t>(size.width) * size.height * 4);
    const auto* words = static_cast<const std::uint32_t*>(bitmap.GetBits());
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const std::uint32_t word = words[static_cast<std::size_t>(size.height - 1 - y) * size.width + x];
            std::uint8_t* out = &image.pixels[(static_cast<std::size_t>(y) * size.width + x) * 4];
            out[0] = static_cast<std::uint8_t>(word);
            out[1] = static_cast<std::uint8_t>(word >> 8);
            out[2] = static_cast<std::uint8_t>(word >> 16);
            out[3] = 255; // premultiplied colour over black
        }
    Platform::Desktop::SavePng(image, std::string(folder) + "/" + name + ".png");
}

// One frame of twelve curves: args are bits per pixel and whether a clip of half the size is set.
void BM_CurveFrame(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const bool clipped = state.range(1) != 0;
    constexpr int kWidth = 800;
    constexpr int kHeight = 300;
    CDIBBitmap bitmap({kWidth, kHeight}, bits);
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    const C2DRectangle clip = clipped ? C2DRectangle{200, 75, 400, 150} : C2DRectangle{0, 0, kWidth, kHeight};
    if (clipped)
        surface->IntersectClipRectangle(clip);
    const auto curves = MakeCurves(kWidth, kHeight);
    for (auto _ : state) {
        DrawFrame(bitmap, *surface, curves);
        benchmark::ClobberMemory();
    }
    if (bits == 32 && !clipped)
        SaveFrame(bitmap, "curve-frame");
    const auto pixels = static_cast<double>(CountPixels(curves, clip));
    state.counters["pixels/frame"] = pixels;
    state.counters["pixels/s"] =
        benchmark::Counter(pixels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CurveFrame)
    ->ArgNames({"bits", "clipped"})
    ->Args({32, 0})
    ->Args({24, 0})
    ->Args({32, 1})
    ->Unit(benchmark::kMicrosecond);

// The same frame through the pen over GDI pixels (a plain GDI surface), at 200 x 75.
void BM_CurveFrameThroughThePen(benchmark::State& state) {
    constexpr int kWidth = 200;
    constexpr int kHeight = 75;
    CDIBBitmap bitmap({kWidth, kHeight}, 32);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap.GetHandle());
    {
        Orvik::Graphics::CDrawSurface surface(dc);
        const auto curves = MakeCurves(kWidth, kHeight);
        for (auto _ : state) {
            DrawFrame(bitmap, surface, curves);
            benchmark::ClobberMemory();
        }
        state.counters["pixels/s"] =
            benchmark::Counter(static_cast<double>(CountPixels(curves, {0, 0, kWidth, kHeight}) * state.iterations()),
                               benchmark::Counter::kIsRate);
        SelectObject(surface.GetHandle(), previous);
    }
}
BENCHMARK(BM_CurveFrameThroughThePen)->Unit(benchmark::kMicrosecond);

// A short label on a 32-bit surface (the alpha path) and on a 24-bit one (plain GDI text).
void BM_Label(benchmark::State& state) {
    CDIBBitmap bitmap({200, 40}, static_cast<int>(state.range(0)));
    bitmap.Clear();
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    Orvik::Graphics::CFontDescription description;
    description.SetName("DejaVu Sans");
    description.SetHeight(-12);
    Orvik::Graphics::CFont font(description);
    surface->SelectFont(font);
    surface->SetColor({230, 230, 230});
    surface->SetTextBackgroundTransparent(true);
    for (auto _ : state)
        surface->DrawText("-42.5 dB", Orvik::Core::C2DPoint{10, 10});
}
BENCHMARK(BM_Label)->ArgName("bits")->Arg(32)->Arg(24)->Unit(benchmark::kMicrosecond);

// A fill of the whole 800 x 300 picture: on 32 bits with the opaque pass, on 24 bits without.
void BM_FillRectangle(benchmark::State& state) {
    CDIBBitmap bitmap({800, 300}, static_cast<int>(state.range(0)));
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    surface->SetFillColor({20, 30, 40});
    for (auto _ : state)
        surface->FillRectangle({0, 0, 800, 300});
}
BENCHMARK(BM_FillRectangle)->ArgName("bits")->Arg(32)->Arg(24)->Unit(benchmark::kMicrosecond);

} // namespace
