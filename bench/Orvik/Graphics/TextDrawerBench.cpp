// What a text drawer costs per text change: with auto size on it remeasures at every change, and a
// captured text (the text of the text light widgets) fires at every write, also of the text it
// already holds. Each measurement makes a 2 x 2 DIB, a memory device context and a surface. Text
// changes per second of a drawer rewritten with the same text, with changing values, and with auto
// size off; MeasureText alone; and the same text measured on a surface that is kept, which is what
// the scratch bitmap costs on top.
#include "Orvik/DataModel/CaptureText.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/FontManager.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Orvik/Graphics/TextDrawer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

using Orvik::Core::C2DSize;
using Orvik::DataModel::CCaptureText;
using Orvik::Graphics::CTextDrawer;
using Orvik::Graphics::CTextFormat;

// A value label as a skin shows it, refreshed at the editor's rate.
constexpr const char* kValueText = "-12.5 dB";
const CTextFormat kLabelFormat(CTextFormat::kSingleLine, CTextFormat::kVCenter, CTextFormat::kHCenter);
const CTextFormat kParagraphFormat(CTextFormat::kWordWrap, CTextFormat::kTop, CTextFormat::kLeft);
constexpr const char* kParagraphText = "The analyser averages the spectrum over the chosen time and shows its peaks";

void TextDrawerSameTextWrite(benchmark::State& state) {
    CCaptureText text(kValueText);
    CTextDrawer drawer(text);
    for (auto _ : state)
        text.SetValue(kValueText);
    benchmark::DoNotOptimize(drawer.GetSize());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TextDrawerSameTextWrite);

void TextDrawerChangingValue(benchmark::State& state) {
    const std::array<const char*, 4> values = {"-12.5 dB", "-3.0 dB", "-120.0 dB", "0.0 dB"};
    CCaptureText text(values[0]);
    CTextDrawer drawer(text);
    std::size_t next = 0;
    for (auto _ : state) {
        text.SetValue(values[next]);
        next = (next + 1) % values.size();
    }
    benchmark::DoNotOptimize(drawer.GetSize());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TextDrawerChangingValue);

void TextDrawerWithoutAutoSize(benchmark::State& state) {
    CCaptureText text(kValueText);
    CTextDrawer drawer(text);
    drawer.SetAutoSize(false, false);
    for (auto _ : state)
        text.SetValue(kValueText);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TextDrawerWithoutAutoSize);

void MeasureLabel(benchmark::State& state) {
    std::unique_ptr<Orvik::Graphics::IFont> font(Orvik::Graphics::GetDefaultFont()->CreateCopy());
    C2DSize size;
    for (auto _ : state)
        benchmark::DoNotOptimize(Orvik::Graphics::MeasureText(&size, kValueText, kLabelFormat, 0, font.get()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MeasureLabel);

void MeasureWrappedParagraph(benchmark::State& state) {
    std::unique_ptr<Orvik::Graphics::IFont> font(Orvik::Graphics::GetDefaultFont()->CreateCopy());
    C2DSize size;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Orvik::Graphics::MeasureText(&size, kParagraphText, kParagraphFormat, 120, font.get()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MeasureWrappedParagraph);

void MeasureLabelOnAKeptSurface(benchmark::State& state) {
    std::unique_ptr<Orvik::Graphics::IFont> font(Orvik::Graphics::GetDefaultFont()->CreateCopy());
    Orvik::Graphics::CDIBBitmap scratch({2, 2}, 32);
    std::unique_ptr<Orvik::Graphics::IDrawSurface> surface(scratch.CreateDrawSurface(nullptr));
    for (auto _ : state) {
        surface->SaveState();
        surface->SelectFont(*font);
        benchmark::DoNotOptimize(surface->GetTextSize(kValueText, kLabelFormat, 0));
        surface->RestoreState();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MeasureLabelOnAKeptSurface);

} // namespace
