// The XML library's memory: blocks a thread frees are kept by that thread and handed out again.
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
// The most large blocks one thread keeps: a read nests a few files, each with its reader.
constexpr std::size_t kXMLKeptBlocks = 16;
// The most bytes of small blocks one thread keeps; beyond, a freed small block goes to the system.
constexpr std::size_t kXMLKeptSmallBytes = 1048576;

// One thread's use of blocks.
struct SXMLBlockCounts {
    std::size_t fresh = 0;     // taken from the system
    std::size_t reused = 0;    // handed out again from the thread's kept blocks
    std::size_t kept = 0;      // held by the thread now
    std::size_t keptLarge = 0; // of which large
};

// A block of at least `size` bytes, aligned as malloc aligns; null when memory runs out. It comes
// from the calling thread's kept blocks of the same rounded size when there is one.
void* AllocateXMLBlock(std::size_t size);

// Frees a block of AllocateXMLBlock (null is ignored), made on any thread: it is kept by the
// calling thread, up to the bounds above (the oldest large block goes back to the system when a
// new one comes). Kept blocks go back to the system when their thread ends. No lock: each thread
// keeps its own.
void FreeXMLBlock(void* block);

// The calling thread's counts since it started.
SXMLBlockCounts GetXMLBlockCounts();

} // namespace Orvik::SkinEngine
