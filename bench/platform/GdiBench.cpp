// The GDI's hot paths under a GUI refresh: FillRect, BitBlt and AlphaBlend of 800 x 400 32-bit DIB
// sections (pixels per second), StretchBlt HALFTONE halving, and region unions of a few hundred
// rectangles read back with GetRegionData.
#include "DibSection.h"
#include "Platform/Win32.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times GDI calls on memory bitmaps and regions. The drawing benchmarks prepare their surfaces
// before the loop, so only the GDI call is timed, and afterwards turn the iteration count into a
// pixel rate. The region benchmark creates and deletes its regions inside the loop, so that work
// counts too.
constexpr int Width = 800;
constexpr int Height = 400;

class CSection : public CBenchDibSection {
public:
    CSection(int width, int height) : CBenchDibSection(width, height) {
        auto* pixels = static_cast<std::uint32_t*>(bits);
        // The product is formed in 64 bits and the cast keeps the low 32. The multiplier is odd,
        // so no two pixels share a value: index 1 gives 2654435761 and index 2 wraps to
        // 1013904226.
        for (long long index = 0; index < static_cast<long long>(width) * height; ++index)
            pixels[index] = static_cast<std::uint32_t>(index * 2654435761u);
    }
};

void CountPixels(benchmark::State& state, long long pixels) {
    // kIsRate divides the total by the elapsed time. Call this after the loop, when the iteration
    // count is final.
    state.counters["pixels/s"] = benchmark::Counter(
        static_cast<double>(pixels) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FillRect(benchmark::State& state) {
    CSection target(Width, Height);
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    const RECT rect{0, 0, Width, Height};
    for (auto _ : state)
        benchmark::DoNotOptimize(FillRect(target.dc, &rect, brush));
    CountPixels(state, static_cast<long long>(Width) * Height);
    DeleteObject(brush);
}
BENCHMARK(BM_FillRect);

void BM_BitBlt(benchmark::State& state) {
    CSection source(Width, Height);
    CSection target(Width, Height);
    for (auto _ : state)
        benchmark::DoNotOptimize(BitBlt(target.dc, 0, 0, Width, Height, source.dc, 0, 0, SRCCOPY));
    CountPixels(state, static_cast<long long>(Width) * Height);
}
BENCHMARK(BM_BitBlt);

void BM_AlphaBlend(benchmark::State& state) {
    CSection source(Width, Height);
    CSection target(Width, Height);
    // A constant alpha of 255 leaves the weighting to the alpha byte of each source pixel.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    for (auto _ : state)
        benchmark::DoNotOptimize(AlphaBlend(target.dc, 0, 0, Width, Height, source.dc, 0, 0, Width, Height, blend));
    CountPixels(state, static_cast<long long>(Width) * Height);
}
BENCHMARK(BM_AlphaBlend);

// Destination pixels per second.
void BM_StretchBltHalftoneHalving(benchmark::State& state) {
    CSection source(Width, Height);
    CSection target(Width / 2, Height / 2);
    // The mode belongs to the destination DC, so it is set there once before the loop.
    SetStretchBltMode(target.dc, HALFTONE);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            StretchBlt(target.dc, 0, 0, Width / 2, Height / 2, source.dc, 0, 0, Width, Height, SRCCOPY));
    CountPixels(state, static_cast<long long>(Width / 2) * (Height / 2));
}
BENCHMARK(BM_StretchBltHalftoneHalving);

// A union of staggered rectangles (a few hundred widget areas), then its rectangles read back.
void BM_RegionUnionAndData(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // Declared outside the loop so that later iterations reuse its storage.
    std::vector<char> buffer;
    for (auto _ : state) {
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        HRGN part = CreateRectRgn(0, 0, 0, 0);
        for (int index = 0; index < count; ++index) {
            // Rows of 20 shift right by 0, 7 or 14 pixels in turn. Index 45 is column 5 of row 2,
            // so x is 200 + 14 = 214 and y is 50. The gaps of 10 across and 5 down keep the
            // rectangles from merging.
            const int x = (index % 20) * 40 + (index / 20) % 3 * 7;
            const int y = (index / 20) * 25;
            SetRectRgn(part, x, y, x + 30, y + 20);
            CombineRgn(region, region, part, RGN_OR);
        }
        // With a null buffer the call only returns the number of bytes needed.
        const DWORD size = GetRegionData(region, 0, nullptr);
        buffer.resize(size);
        benchmark::DoNotOptimize(GetRegionData(region, size, reinterpret_cast<RGNDATA*>(buffer.data())));
        DeleteObject(part);
        DeleteObject(region);
    }
}
BENCHMARK(BM_RegionUnionAndData)->Arg(300);

} // namespace
