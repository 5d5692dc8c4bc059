// The reference-counted GDI handle that copies of bitmaps, images, offscreens, cursors and the font
// manager's entries share: the handle (possibly null) is deleted when the last holder lets it go.
#pragma once

#include "Orvik/Core/SharedDataRecord.h"
#include "Platform/Win32.h"

namespace Orvik::Graphics {

struct CDeleteGdiHandle {
    void operator()(HGDIOBJ handle) const {
        if (handle != nullptr)
            DeleteObject(handle);
    }
};

// Count 1 at creation; +1 and notify on attach, -1 and notify on release; at 0 the handle is
// deleted with DeleteObject (when not null) and the record freed. User-interface thread only.
using CSharedDataRecord = Core::TSharedDataRecord<HGDIOBJ, CDeleteGdiHandle>;

} // namespace Orvik::Graphics
