// The XML library's kept blocks: lists of each thread, so that no lock is taken.
#include "Orvik/SkinEngine/XMLBlockCache.h"

#include <sanitizer/asan_interface.h>

#include <bit>
#include <cstddef>
#include <cstdlib>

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

void ReleaseToSystem(SBlockHeader* header) {
    Show(header);
    std::free(header);
}

// Trivially destructible, so that it stays usable while the thread's other objects are destroyed;
// `closed` sends the frees that come after CKeptBlocksRelease ran to the system.
struct SKeptBlocks {
    SBlockHeader* large[kXMLKeptBlocks];
    std::size_t largeCount;
    SBlockHeader* small[kSmallClasses];
    std::size_t smallCount;
    std::size_t smallBytes;
    std::size_t fresh;
    std::size_t reused;
    bool closed;
};

constinit thread_local SKeptBlocks t_kept{};

class CKeptBlocksRelease {
public:
    ~CKeptBlocksRelease() {
        for (std::size_t i = 0; i < t_kept.largeCount; ++i)
            ReleaseToSystem(t_kept.large[i]);
        t_kept.largeCount = 0;
        for (SBlockHeader*& list : t_kept.small) {
            while (list != nullptr) {
                SBlockHeader* header = list;
                list = header->next;
                ReleaseToSystem(header);
            }
        }
        t_kept.smallCount = 0;
        t_kept.smallBytes = 0;
        t_kept.closed = true;
    }
};

thread_local CKeptBlocksRelease t_release;

SBlockHeader* TakeKept(std::size_t usable) {
    SKeptBlocks& kept = t_kept;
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

// False when the block is not to be kept.
bool Keep(SBlockHeader* header) {
    SKeptBlocks& kept = t_kept;
    const std::size_t usable = header->size;
    if (kept.closed || !(IsSmall(usable) ? kept.smallBytes + usable <= kXMLKeptSmallBytes : IsKeptLargeSize(usable)))
        return false;
    // Touching the release object registers its destruction at the thread's end.
    static_cast<void>(&t_release);
    Hide(header);
    if (IsSmall(usable)) {
        SBlockHeader*& list = kept.small[SmallClass(usable)];
        header->next = list;
        list = header;
        ++kept.smallCount;
        kept.smallBytes += usable;
        return true;
    }
    if (kept.largeCount == kXMLKeptBlocks) {
        ReleaseToSystem(kept.large[0]);
        for (std::size_t j = 1; j < kept.largeCount; ++j)
            kept.large[j - 1] = kept.large[j];
        --kept.largeCount;
    }
    kept.large[kept.largeCount++] = header;
    return true;
}

} // namespace

void* AllocateXMLBlock(std::size_t size) {
    if (size > static_cast<std::size_t>(-1) - sizeof(SBlockHeader) - kLargeBlockGranule)
        return nullptr;
    const std::size_t usable = UsableSize(size);
    SBlockHeader* header = TakeKept(usable);
    if (header == nullptr) {
        header = static_cast<SBlockHeader*>(std::malloc(sizeof(SBlockHeader) + usable));
        if (header == nullptr)
            return nullptr;
        header->size = usable;
        header->next = nullptr;
        ++t_kept.fresh;
    }
    return Payload(header);
}

void FreeXMLBlock(void* block) {
    if (block == nullptr)
        return;
    SBlockHeader* header = static_cast<SBlockHeader*>(block) - 1;
    if (!Keep(header))
        std::free(header);
}

SXMLBlockCounts GetXMLBlockCounts() {
    SXMLBlockCounts counts;
    counts.fresh = t_kept.fresh;
    counts.reused = t_kept.reused;
    counts.keptLarge = t_kept.largeCount;
    counts.kept = t_kept.largeCount + t_kept.smallCount;
    return counts;
}

} // namespace Orvik::SkinEngine
