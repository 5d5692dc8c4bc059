// The XML library's kept large blocks: one list per thread, so that no lock is taken.
#include "Orvik/SkinEngine/XMLBlockCache.h"

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdlib>

namespace Orvik::SkinEngine {

namespace {

// Written before every block: its usable size, padded so that the block keeps malloc's alignment.
struct alignas(alignof(std::max_align_t)) SBlockHeader {
    std::size_t size;
};

// Large requests are rounded up to whole pages, so that buffers of nearly the same size share
// kept blocks.
constexpr std::size_t kLargeBlockGranule = 4096;

std::size_t UsableSize(std::size_t size) {
    if (size < kXMLLargeBlockBytes)
        return size;
    return (size + kLargeBlockGranule - 1) / kLargeBlockGranule * kLargeBlockGranule;
}

bool IsKeptSize(std::size_t usable) { return usable >= kXMLLargeBlockBytes && usable <= kXMLLargestKeptBlockBytes; }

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
    SBlockHeader* blocks[kXMLKeptBlocks];
    std::size_t count;
    std::size_t fresh;
    std::size_t reused;
    bool closed;
};

constinit thread_local SKeptBlocks t_kept{};

class CKeptBlocksRelease {
public:
    ~CKeptBlocksRelease() {
        for (std::size_t i = 0; i < t_kept.count; ++i)
            ReleaseToSystem(t_kept.blocks[i]);
        t_kept.count = 0;
        t_kept.closed = true;
    }
};

thread_local CKeptBlocksRelease t_release;

SBlockHeader* TakeKept(std::size_t usable) {
    SKeptBlocks& kept = t_kept;
    // The newest first: it is the likeliest to be still in the cache.
    for (std::size_t i = kept.count; i-- > 0;) {
        SBlockHeader* header = kept.blocks[i];
        if (header->size != usable)
            continue;
        for (std::size_t j = i + 1; j < kept.count; ++j)
            kept.blocks[j - 1] = kept.blocks[j];
        --kept.count;
        ++kept.reused;
        Show(header);
        return header;
    }
    return nullptr;
}

void Keep(SBlockHeader* header) {
    SKeptBlocks& kept = t_kept;
    // Touching the release object registers its destruction at the thread's end.
    static_cast<void>(&t_release);
    if (kept.count == kXMLKeptBlocks) {
        ReleaseToSystem(kept.blocks[0]);
        for (std::size_t j = 1; j < kept.count; ++j)
            kept.blocks[j - 1] = kept.blocks[j];
        --kept.count;
    }
    Hide(header);
    kept.blocks[kept.count++] = header;
}

} // namespace

void* AllocateXMLBlock(std::size_t size) {
    const std::size_t usable = UsableSize(size);
    if (usable > static_cast<std::size_t>(-1) - sizeof(SBlockHeader))
        return nullptr;
    SBlockHeader* header = IsKeptSize(usable) ? TakeKept(usable) : nullptr;
    if (header == nullptr) {
        header = static_cast<SBlockHeader*>(std::malloc(sizeof(SBlockHeader) + usable));
        if (header == nullptr)
            return nullptr;
        header->size = usable;
        if (IsKeptSize(usable))
            ++t_kept.fresh;
    }
    return Payload(header);
}

void FreeXMLBlock(void* block) {
    if (block == nullptr)
        return;
    SBlockHeader* header = static_cast<SBlockHeader*>(block) - 1;
    if (IsKeptSize(header->size) && !t_kept.closed)
        Keep(header);
    else
        std::free(header);
}

SXMLBlockCounts GetXMLBlockCounts() {
    SXMLBlockCounts counts;
    counts.fresh = t_kept.fresh;
    counts.reused = t_kept.reused;
    counts.kept = t_kept.count;
    return counts;
}

} // namespace Orvik::SkinEngine
