// A read-only view of a bitmap that graphics draw with, and its reference-counted shared form.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Platform/Win32.h"

namespace Orvik::Graphics {

class IImage {
public:
    virtual HBITMAP GetHandle() const = 0;
    virtual HBITMAP GetHandle() = 0;
    virtual Core::C2DSize GetSize() const = 0;
    virtual int GetBitsPerPixel() const = 0;
    virtual ~IImage() = default;
};

class ISharedImage : public virtual IImage {
public:
    // A new image on the same record, owned by the caller.
    virtual ISharedImage* CreateSharedCopy() const = 0;
    virtual ISharedImage* CreateSharedCopy() = 0;
    virtual int GetReferenceCount() const = 0;
};

} // namespace Orvik::Graphics
