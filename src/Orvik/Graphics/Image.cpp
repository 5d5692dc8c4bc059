// The image objects.
#include "Orvik/Graphics/Image.h"

#include "Orvik/Graphics/Bitmap.h"

namespace Orvik::Graphics {

CImage::CImage(CSharedDataRecord& record) : m_record(&record) { record.AddReference(); }

CImage::CImage(HBITMAP handle) : m_record(CSharedDataRecord::CreateRecord(handle)) {}

// Gives up exactly one reference, whichever constructor ran. Copying is deleted, so no second
// object can release that same reference.
CImage::~CImage() { m_record->Release(); }

HBITMAP CImage::GetHandle() const { return static_cast<HBITMAP>(m_record->GetData()); }

HBITMAP CImage::GetHandle() { return static_cast<HBITMAP>(m_record->GetData()); }

Core::C2DSize CImage::GetSize() const { return GetBitmapSize(GetHandle()); }

int CImage::GetBitsPerPixel() const { return GetBitmapBitsPerPixel(GetHandle()); }

// Uses the constructor that takes the record, not the handle: a second record on one handle would
// count its references separately from the first.
ISharedImage* CSharedImage::CreateSharedCopy() const { return new CSharedImage(GetRecord()); }

ISharedImage* CSharedImage::CreateSharedCopy() { return new CSharedImage(GetRecord()); }

int CSharedImage::GetReferenceCount() const { return GetRecord().GetReferenceCount(); }

} // namespace Orvik::Graphics
