// The XML library's memory: blocks it frees are kept and handed out again.
// The library makes a document reader of about 160 KiB and a few hundred small objects for every
// file it reads, and a skin read opens a file for each include; getting a large block from the
// system maps, faults in and unmaps it every time, and under the address sanitizer every small one
// records its stack and waits in the quarantine when freed.
#pragma once

#include <cstddef>

namespace Orvik::SkinEngine {

// Blocks of at least this size are large: rounded up to whole pages and kept in a short list.
// Smaller ones are rounded up to one of a few dozen sizes and kept in a list per size.
constexpr std::size_t kXMLLargeBlockBytes = 16384;
// Blocks above this size (huge texts of a single document) are never kept.
constexpr std::size_t kXMLLargestKeptBlockBytes = 1048576;
// The most large blocks kept: a read nests a few files, each with its reader.
constexpr std::size_t kXMLKeptBlocks = 16;
// The most bytes of small blocks kept; beyond, a freed small block goes to the system.
constexpr std::size_t kXMLKeptSmallBytes = 1048576;

// The use of blocks since the process started.
struct SXMLBlockCounts {
    std::size_t fresh = 0;     // taken from the system
    std::size_t reused = 0;    // handed out again from the kept blocks
    std::size_t kept = 0;      // kept now
    std::size_t keptLarge = 0; // of which large
};

// A block of at least `size` bytes, aligned as malloc aligns; null when memory runs out. It is a
// kept block of the same rounded size when there is one.
void* AllocateXMLBlock(std::size_t size);

// Frees a block of AllocateXMLBlock (null is ignored): it is kept, up to the bounds above (the
// oldest large block goes back to the system when a new one comes). The kept blocks are shared by
// every thread, behind a lock held for a few pointer moves.
void FreeXMLBlock(void* block);

// Gives the kept blocks back to the system; blocks freed from now on are kept again, also after
// StopKeepingXMLBlocks.
void ReleaseKeptXMLBlocks();

// Gives the kept blocks back to the system, and every block freed from now on: for the library's
// end, after which the module that holds the store may be unloaded.
void StopKeepingXMLBlocks();

// The counts now.
SXMLBlockCounts GetXMLBlockCounts();

} // namespace Orvik::SkinEngine
