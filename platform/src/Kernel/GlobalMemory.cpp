// Global memory blocks with checked handles, and the global atom table that nothing fills here.
#include "Platform/Desktop.h"
#include "Platform/Win32.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace {

// The live blocks and their sizes: a handle is only ever used when it is one of them.
struct SBlocks {
    std::mutex mutex;
    std::unordered_map<void*, SIZE_T> sizes;
};

SBlocks& Blocks() {
    static SBlocks* blocks = new SBlocks; // never destroyed: blocks may be freed during exit
    return *blocks;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    void* block =
        (flags & GMEM_ZEROINIT) != 0 ? std::calloc(bytes == 0 ? 1 : bytes, 1) : std::malloc(bytes == 0 ? 1 : bytes);
    if (block == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(Blocks().mutex);
    Blocks().sizes.emplace(block, bytes);
    return block;
}

LPVOID GlobalLock(HGLOBAL block) {
    std::lock_guard<std::mutex> lock(Blocks().mutex);
    if (!Blocks().sizes.contains(block)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return block;
}

// Fixed blocks keep no lock count: unlocking reports "no longer locked", as for the platform's.
BOOL GlobalUnlock(HGLOBAL block) {
    std::lock_guard<std::mutex> lock(Blocks().mutex);
    SetLastError(Blocks().sizes.contains(block) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
    return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    if (block == nullptr)
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(Blocks().mutex);
        if (Blocks().sizes.erase(block) == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return block;
        }
    }
    std::free(block);
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL block) {
    std::lock_guard<std::mutex> lock(Blocks().mutex);
    auto found = Blocks().sizes.find(block);
    return found == Blocks().sizes.end() ? 0 : found->second;
}

ATOM GlobalDeleteAtom(ATOM atom) {
    SetLastError(ERROR_INVALID_HANDLE);
    return atom;
}

std::size_t Platform::Desktop::CountGlobalMemoryBlocks() {
    std::lock_guard<std::mutex> lock(Blocks().mutex);
    return Blocks().sizes.size();
}
