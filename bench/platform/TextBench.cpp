// Text on the editor's refresh path: GetTextExtentPoint32A and DrawTextA of a value label with a
// warm cache on a 32-bit DIB section, a label turned 90 degrees with TextOutA, a word-wrapped text
// of three lines, and the first use of a font not yet realised.
#include "DibSection.h"
#include "Platform/Win32.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

const char kLabel[] = "-42.5 dB";
const char kParagraph[] = "Attack sets how fast the compressor reacts once the level passes the threshold";

class CTextTarget : public CBenchDibSection {
public:
    CTextTarget(int width, int height) : CBenchDibSection(width, height) { SetBkMode(dc, TRANSPARENT); }
    ~CTextTarget() {
        if (font != nullptr) {
            SelectObject(dc, GetStockObject(SYSTEM_FONT));
            DeleteObject(font);
        }
    }
    void Use(LONG height, LONG escapement = 0) {
        LOGFONTA description{};
        description.lfHeight = height;
        description.lfWeight = FW_NORMAL;
        description.lfEscapement = escapement;
        std::strcpy(description.lfFaceName, "Tahoma");
        HFONT next = CreateFontIndirectA(&description);
        SelectObject(dc, next);
        if (font != nullptr)
            DeleteObject(font);
        font = next;
    }
    HFONT font = nullptr;
};

void BM_ExtentOfALabel(benchmark::State& state) {
    CTextTarget target(200, 40);
    target.Use(-11);
    SIZE size{};
    for (auto _ : state) {
        GetTextExtentPoint32A(target.dc, kLabel, sizeof(kLabel) - 1, &size);
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_ExtentOfALabel);

void BM_DrawTextOfALabel(benchmark::State& state) {
    CTextTarget target(200, 40);
    target.Use(-11);
    for (auto _ : state) {
        RECT rect{0, 0, 120, 20};
        benchmark::DoNotOptimize(DrawTextA(target.dc, kLabel, -1, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER));
    }
}
BENCHMARK(BM_DrawTextOfALabel);

void BM_TextOutTurned90(benchmark::State& state) {
    CTextTarget target(40, 200);
    target.Use(-11, 900);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextOutA(target.dc, 5, 150, kLabel, sizeof(kLabel) - 1));
}
BENCHMARK(BM_TextOutTurned90);

void BM_DrawTextWrappedThreeLines(benchmark::State& state) {
    CTextTarget target(220, 80);
    target.Use(-11);
    RECT measure{0, 0, 200, 0};
    DrawTextA(target.dc, kParagraph, -1, &measure, DT_WORDBREAK | DT_CALCRECT);
    SIZE cell{};
    GetTextExtentPoint32A(target.dc, "x", 1, &cell);
    state.counters["lines"] = static_cast<double>(measure.bottom / cell.cy);
    for (auto _ : state) {
        RECT rect{0, 0, 200, 80};
        benchmark::DoNotOptimize(DrawTextA(target.dc, kParagraph, -1, &rect, DT_WORDBREAK));
    }
}
BENCHMARK(BM_DrawTextWrappedThreeLines);

// Each round a size not realised lately: the face is open, the size, metrics and glyphs are new.
void BM_FirstUseOfANewFont(benchmark::State& state) {
    CTextTarget target(200, 40);
    LONG height = 8;
    SIZE size{};
    for (auto _ : state) {
        target.Use(-height);
        GetTextExtentPoint32A(target.dc, kLabel, sizeof(kLabel) - 1, &size);
        benchmark::DoNotOptimize(size);
        height = height >= 207 ? 8 : height + 1;
    }
}
BENCHMARK(BM_FirstUseOfANewFont);

} // namespace
