// The image objects over a shared GDI bitmap handle: the plain image and its shared form, whose
// copies (and the bitmaps they were made from) show the same pixels.
#pragma once

#include "Orvik/Graphics/IImage.h"
#include "Orvik/Graphics/SharedGdiHandle.h"

namespace Orvik::Graphics {

class CImage : public virtual IImage {
public:
    // Attaches to the record (one more reference).
    explicit CImage(CSharedDataRecord& record);
    // A new record owning the handle.
    explicit CImage(HBITMAP handle);
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;
    ~CImage() override;

    HBITMAP GetHandle() const override;
    HBITMAP GetHandle() override;
    // From GetObject: 0 x 0 and 0 when it fails.
    Core::C2DSize GetSize() const override;
    int GetBitsPerPixel() const override;

protected:
    CSharedDataRecord& GetRecord() const { return *m_record; }

private:
    CSharedDataRecord* m_record;
};

class CSharedImage : public CImage, public ISharedImage {
public:
    explicit CSharedImage(CSharedDataRecord& record) : CImage(record) {}
    explicit CSharedImage(HBITMAP handle) : CImage(handle) {}

    ISharedImage* CreateSharedCopy() const override;
    ISharedImage* CreateSharedCopy() override;
    int GetReferenceCount() const override;
};

} // namespace Orvik::Graphics
