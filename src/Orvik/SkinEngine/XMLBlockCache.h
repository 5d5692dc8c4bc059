// The XML library's memory: large blocks a thread frees are kept by that thread and handed out
// again. The library makes a document reader of about 160 KiB for every file it reads, and a skin
// read opens a file for each include; getting such a block from the system maps, faults in and
// unmaps it every time.
#pragma once

#include <cstddef>

namespace Orvik::SkinEngine {

// Blocks of at least this size are kept when freed; smaller ones go back to the system at once.
constexpr std::size_t kXMLLargeBlockBytes = 16384;
// Blocks above this size (huge texts of a single document) are never kept.
constexpr std::size_t kXMLLargestKeptBlockBytes = 1048576;
// The most blocks one thread keeps: a read nests a few files, each with its reader.
constexpr std::size_t kXMLKeptBlocks = 16;

// One thread's use of large blocks.
struct SXMLBlockCounts {
    std::size_t fresh = 0;  // taken from the system
    std::size_t reused = 0; // handed out again from the thread's kept blocks
    std::size_t kept = 0;   // held by the thread now
};

// A block of at least `size` bytes, aligned as malloc aligns; null when memory runs out. A large
// block comes from the calling thread's kept blocks of the same rounded size when there is one.
void* AllocateXMLBlock(std::size_t size);

// Frees a block of AllocateXMLBlock (null is ignored), made on any thread: a large one is kept by
// the calling thread, its oldest kept block going back to the system when it keeps too many. Kept
// blocks go back to the system when their thread ends. No lock: each thread keeps its own.
void FreeXMLBlock(void* block);

// The calling thread's counts since it started.
SXMLBlockCounts GetXMLBlockCounts();

} // namespace Orvik::SkinEngine
