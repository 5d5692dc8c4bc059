// Fuzz target of the cursor-file reader behind LoadCursorFromFileA: any bytes read as a cursor
// file (skins bring their cursors). A cursor that comes out must describe itself within the limits
// and be freed by DestroyCursor.
#include "FuzzCheck.h"
#include "Platform/Desktop.h"
#include "Platform/Win32.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using OrvikFuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HCURSOR cursor = Platform::Testing::ReadCursorFile(data, size);
    if (cursor == nullptr)
        return 0;
    const std::optional<Platform::Desktop::SCursorInfo> info = Platform::Desktop::DescribeCursor(cursor);
    Check(info.has_value(), "a cursor that comes out describes itself");
    Check(info->width > 0 && info->width <= 256 && info->height == info->width, "the cursor is square, 1 to 256");
    Check(info->systemIdentifier == 0, "a file cursor is no system cursor");
    Check(DestroyCursor(cursor) != FALSE, "a file cursor is freed");
    Check(!Platform::Desktop::DescribeCursor(cursor).has_value(), "a freed cursor is gone");
    return 0;
}
