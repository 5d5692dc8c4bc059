// The XML library's kept blocks: one store of lists for the process, behind a lock.
#include "Orvik/SkinEngine/XMLBlockCache.h"

#include <sanitizer/asan_interface.h>

#include <bit>
#include <cstddef>
#include <cstdlib>
#include <mutex>

namespace Orvik::SkinEngine {

namespace {

// Written before every block: its usable size, and the next block of a list of kept small blocks,
// padded so that the block keeps malloc's alignment.
struct alignas(alignof(std::max_align_t)) SBlockHeader {
    std::size_t size;
    SBlockHeader* next;
};

// Large requests are rounded up to whole pages, so that buffers of nearly the same size share
// kept blocks.
constexpr std::size_t kLargeBlockGranule = 4096;
// Small requests are rounded up to 16, 32 .. 128 bytes, then to quarters of each power of two.
constexpr std::size_t kSmallGranule = 16;
constexpr std::size_t kLargestEvenSmallBlock = 128;
// 8 up to 128 bytes, then 4 for each power of two below kXMLLargeBlockBytes (a request that rounds
// up to it takes a large block of that size).
constexpr std::size_t kSmallClasses = 35;

constexpr std::size_t UsableSize(std::size_t size) {
    if (size >= kXMLLargeBlockBytes)
        return (size + kLargeBlockGranule - 1) / kLargeBlockGranule * kLargeBlockGranule;
    if (size <= kLargestEvenSmallBlock)
        return size <= kSmallGranule ? kSmallGranule : (size + kSmallGranule - 1) / kSmallGranule * kSmallGranule;
    const std::size_t step = std::bit_floor(size - 1) / 4;
    return (size + step - 1) / step * step;
}

constexpr bool IsSmall(std::size_t usable) { return usable < kXMLLargeBlockBytes; }

// The list of a small usable size, one that UsableSize gives.
constexpr std::size_t SmallClass(std::size_t usable) {
    if (usable <= kLargestEvenSmallBlock)
        return usable / kSmallGranule - 1;
    const std::size_t power = std::bit_floor(usable - 1);
    const std::size_t step = power / 4;
    return kLargestEvenSmallBlock / kSmallGranule +
           (std::countr_zero(power) - std::countr_zero(kLargestEvenSmallBlock)) * 4 + (usable - power) / step - 1;
}

static_assert(SmallClass(UsableSize(kXMLLargeBlockBytes - kXMLLargeBlockBytes / 8)) == kSmallClasses - 1);
static_assert(!IsSmall(UsableSize(kXMLLargeBlockBytes - 1)));

bool IsKeptLargeSize(std::size_t usable) {
    return usable >= kXMLLargeBlockBytes && usable <= kXMLLargestKeptBlockBytes;
}

void* Payload(SBlockHeader* header) { return header + 1; }

// A kept block's bytes are off limits to everyone until it is handed out again, so the address
// sanitizer still reports a use after free of a kept block.
void Hide(SBlockHeader* header) { ASAN_POISON_MEMORY_REGION(Payload(header), header->size); }
void Show(SBlockHeader* header) { ASAN_UNPOISON_MEMORY_REGION(Payload(header), header->size); }

// A handed-out block's bytes past the `size` asked for stay off limits, so the sanitizer still
// reports a write past the request that the rounding would otherwise hide.
void* HandOut(SBlockHeader* header, std::size_t size) {
    ASAN_POISON_MEMORY_REGION(static_cast<unsigned char*>(Payload(header)) + size, header->size - size);
    return Payload(header);
}

void ReleaseToSystem(SBlockHeader* header) {
    Show(header);
    std::free(header);
}

// One store for the process, taken under a lock held for a few pointer moves: a store per thread
// would need a destructor at every thread's end, which would call into a module the host may have
// unloaded by then. Trivially destructible, so that it stays usable while the process ends.
struct SKeptBlocks {
    SBlockHeader* large[kXMLKeptBlocks];
    std::size_t largeCount;
    SBlockHeader* small[kSmallClasses];
    std::size_t smallCount;
    std::size_t smallBytes;
    std::size_t fresh;
    std::size_t reused;
    bool stopped;
};

constinit SKeptBlocks g_kept{};
constinit std::mutex g_keptMutex;

void ReleaseAllKept(SKeptBlocks& kept) {
    for (std::size_t i = 0; i < kept.largeCount; ++i)
        ReleaseToSystem(kept.large[i]);
    kept.largeCount = 0;
    for (SBlockHeader*& list : kept.small) {
        while (list != nullptr) {
            SBlockHeader* header = list;
            list = header->next;
            ReleaseToSystem(header);
        }
    }
    kept.smallCount = 0;
    kept.smallBytes = 0;
}

SBlockHeader* TakeKept(SKeptBlocks& kept, std::size_t usable) {
    SBlockHeader* header = nullptr;
    if (IsSmall(usable)) {
        SBlockHeader*& list = kept.small[SmallClass(usable)];
        header = list;
        if (header == nullptr)
            return nullptr;
        list = header->next;
        --kept.smallCount;
        kept.smallBytes -= usable;
    } else {
        // The newest first: it is the likeliest to be still in the processor's cache.
        std::size_t i = kept.largeCount;
        while (i > 0 && kept.large[i - 1]->size != usable)
            --i;
        if (i == 0)
            return nullptr;
        header = kept.large[i - 1];
        for (; i < kept.largeCount; ++i)
            kept.large[i - 1] = kept.large[i];
        --kept.largeCount;
    }
    ++kept.reused;
    Show(header);
    return header;
}

// The block that goes back to the system instead: `header` itself when it is not to be kept, the
// oldest large block when the list of large ones is full, or null.
SBlockHeader* Keep(SKeptBlocks& kept, SBlockHeader* header) {
    const std::size_t usable = header->size;
    if (kept.stopped || !(IsSmall(usable) ? kept.smallBytes + usable <= kXMLKeptSmallBytes : IsKeptLargeSize(usable)))
        return header;
    Hide(header);
    if (IsSmall(usable)) {
        SBlockHeader*& list = kept.small[SmallClass(usable)];
        header->next = list;
        list = header;
        ++kept.smallCount;
        kept.smallBytes += usable;
        return nullptr;
    }
    SBlockHeader* oldest = nullptr;
    if (kept.largeCount == kXMLKeptBlocks) {
        oldest = kept.large[0];
        for (std::size_t j = 1; j < kept.largeCount; ++j)
            kept.large[j - 1] = kept.large[j];
        --kept.largeCount;
    }
    kept.large[kept.largeCount++] = header;
    return oldest;
}

} // namespace

void* AllocateXMLBlock(std::size_t size) {
    if (size > static_cast<std::size_t>(-1) - sizeof(SBlockHeader) - kLargeBlockGranule)
        return nullptr;
    const std::size_t usable = UsableSize(size);
    {
        const std::lock_guard<std::mutex> lock(g_keptMutex);
        if (SBlockHeader* header = TakeKept(g_kept, usable); header != nullptr)
            return HandOut(header, size);
    }
    auto* header = static_cast<SBlockHeader*>(std::malloc(sizeof(SBlockHeader) + usable));
    if (header == nullptr)
        return nullptr;
    header->size = usable;
    header->next = nullptr;
    {
        const std::lock_guard<std::mutex> lock(g_keptMutex);
        ++g_kept.fresh;
    }
    return HandOut(header, size);
}

void FreeXMLBlock(void* block) {
    if (block == nullptr)
        return;
    SBlockHeader* released = nullptr;
    {
        const std::lock_guard<std::mutex> lock(g_keptMutex);
        released = Keep(g_kept, static_cast<SBlockHeader*>(block) - 1);
    }
    if (released != nullptr)
        ReleaseToSystem(released);
}

void ReleaseKeptXMLBlocks() {
    const std::lock_guard<std::mutex> lock(g_keptMutex);
    ReleaseAllKept(g_kept);
    g_kept.stopped = false;
}

void StopKeepingXMLBlocks() {
    const std::lock_guard<std::mutex> lock(g_keptMutex);
    ReleaseAllKept(g_kept);
    g_kept.stopped = true;
}

SXMLBlockCounts GetXMLBlockCounts() {
    const std::lock_guard<std::mutex> lock(g_keptMutex);
    SXMLBlockCounts counts;
    counts.fresh = g_kept.fresh;
    counts.reused = g_kept.reused;
    counts.keptLarge = g_kept.largeCount;
    counts.kept = g_kept.largeCount + g_kept.smallCount;
    return counts;
}

} // namespace Orvik::SkinEngine
