// A skin window's load cycle and its idle refresh: the pre-parse, load and unload of a generated
// skin of about 500 layout cells in a headless top-level window, in ms per cycle; and 100 000 ticks
// of the skin's timer serializer driving the command invoker with nothing queued, in ns per tick
// with the heap allocations per tick (counted by this program's own operator new), which must be 0.
#include "Orvik/GUI/FrameWindow.h"
#include "Orvik/SkinEngine/SkinWindow.h"
#include "Orvik/System/ThreadInvokerSerializer.h"
#include "Orvik/System/TimerSerializer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

namespace {

long long g_allocations = 0;

void* CountedAllocate(std::size_t size) {
    ++g_allocations;
    if (void* block = std::malloc(size > 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

using namespace Orvik;

constexpr int kRows = 50;
constexpr int kCellsPerRow = 8;
constexpr int kTicks = 100000;

// 50 rows of a column, each with 8 cells and a nested column: 1 + 50 * (1 + 8 + 1) elements.
std::string GeneratedSkin() {
    std::string skin = R"(<SKIN background_color="#202020" light_mode="false"><COLUMN spacing="2">)";
    for (int row = 0; row < kRows; ++row) {
        skin += R"(<ROW h_margin="1">)";
        for (int cell = 0; cell < kCellsPerRow; ++cell)
            skin += R"(<CELL width="8" height="8"/>)";
        skin += R"(<COLUMN/></ROW>)";
    }
    return skin + "</COLUMN></SKIN>";
}

void BM_SkinPreParseLoadUnload(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvik-skin-window-bench";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "skin.xml").string();
    std::ofstream(path) << GeneratedSkin();
    GUI::CFrameWindow parent;
    if (!parent.Create(static_cast<HWND>(nullptr))) {
        state.SkipWithError("no parent window");
        return;
    }
    SkinEngine::CGUISkinWindow window;
    window.SetShowReport(false);
    for (auto _ : state) {
        const bool loaded =
            window.PreParseSkin(path.c_str()) != nullptr && window.LoadSkin(parent.GetContentWidget(), path.c_str());
        if (!loaded) {
            state.SkipWithError("the skin did not load");
            break;
        }
        window.DestroyHandle();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SkinPreParseLoadUnload)->Unit(benchmark::kMillisecond);

// The window timer's tick reaches the serializer, whose one entry is the invoker's batch.
void BM_IdleRefreshTicks(benchmark::State& state) {
    System::CTimerSerializer timers(nullptr);
    System::CThreadInvokerSerializer invoker(nullptr, &timers);
    invoker.SetRefreshTime(10);
    invoker.Start();
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations;
        for (int tick = 0; tick < kTicks; ++tick)
            timers.Execute();
        allocations += g_allocations - before;
    }
    invoker.Stop();
    state.SetItemsProcessed(state.iterations() * kTicks);
    state.counters["allocations_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations() * kTicks));
}
BENCHMARK(BM_IdleRefreshTicks)->Unit(benchmark::kMillisecond);

} // namespace
