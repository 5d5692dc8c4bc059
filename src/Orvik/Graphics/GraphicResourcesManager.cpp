// The cache of skin images and hit masks.
#include "Orvik/Graphics/GraphicResourcesManager.h"

#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Orvik/Graphics/IImage.h"
#include "Orvik/Graphics/ImageFiles.h"
#include "Orvik/Graphics/ImageOperations.h"

#include <memory>

namespace Orvik::Graphics {

namespace {

// Answers requests for skin images and 1-bit masks from two maps, loading or building the object
// on the first request. Each request forms a text key and looks it up; on a miss it makes the
// object, stores a shared copy and hands the made object to the caller. Masks and combined images
// get their source through FindOrLoadImage, so the plain images are cached along the way. Objects
// used only in between are held in smart pointers or deleted, since every lookup yields a copy
// that somebody must free.
bool IsEmptyPath(const char* path) { return path == nullptr || *path == '\0'; }

Core::CCharString JoinKey(const char* first, const char* second) {
    Core::CCharString key(first);
    key.Append(second, false);
    return key;
}

// Removes the entries the predicate picks, deleting their objects.
template <class TMap, class TObjectOf, class TPick> void EraseEntries(TMap& map, TObjectOf objectOf, TPick pick) {
    for (auto entry = map.begin(); entry != map.end();) {
        // The object is deleted while the entry can still be read; erase then returns the next
        // valid position, so the loop must not advance by itself in that branch.
        if (pick(objectOf(entry->second))) {
            delete objectOf(entry->second);
            entry = map.erase(entry);
        } else {
            ++entry;
        }
    }
}

} // namespace

CGraphicResourcesManager::~CGraphicResourcesManager() { ReleaseResources(true); }

// True means the key is known, even when the image comes back null: that is a remembered failed
// load, and the caller must not try again. On a miss neither output is written.
bool CGraphicResourcesManager::FindImage(const Core::CCharString& key, ISharedImage*& image, bool* hasAlpha) const {
    const auto entry = m_images.find(key);
    if (entry == m_images.end())
        return false;
    image = entry->second.image != nullptr ? entry->second.image->CreateSharedCopy() : nullptr;
    WriteOptionalFlag(hasAlpha, entry->second.hasAlpha);
    return true;
}

void CGraphicResourcesManager::CacheImage(const Core::CCharString& key, ISharedImage* image, bool hasAlpha) {
    // The cache takes its own copy and the caller keeps the image it passed.
    ISharedImage* copy = image != nullptr ? image->CreateSharedCopy() : nullptr;
    // An existing entry wins: emplace then inserts nothing, and the unused copy would leak if it
    // were not deleted.
    if (!m_images.emplace(key, SImageEntry{copy, hasAlpha}).second)
        delete copy;
}

bool CGraphicResourcesManager::FindMask(const Core::CCharString& key, ISharedBitmap*& mask) const {
    const auto entry = m_masks.find(key);
    if (entry == m_masks.end())
        return false;
    mask = entry->second != nullptr ? entry->second->CreateSharedCopy() : nullptr;
    return true;
}

// The mask must not be null. It is returned unchanged, still owned by the caller, so that callers
// can cache and return in one step.
ISharedBitmap* CGraphicResourcesManager::CacheMask(const Core::CCharString& key, ISharedBitmap* mask) {
    ISharedBitmap* copy = mask->CreateSharedCopy();
    if (!m_masks.emplace(key, copy).second)
        delete copy;
    return mask;
}

ISharedImage* CGraphicResourcesManager::FindOrLoadImage(const char* path, bool* hasAlpha) {
    // Set first, so that the flag is defined on the early return for an empty path too.
    WriteOptionalFlag(hasAlpha, false);
    if (IsEmptyPath(path))
        return nullptr;
    const Core::CCharString key(path);
    ISharedImage* image = nullptr;
    if (FindImage(key, image, hasAlpha))
        return image;
    bool loadedAlpha = false;
    image = LoadSharedImage(path, &loadedAlpha);
    // A null image is stored as well, which keeps a file that fails from being loaded again at
    // each request.
    CacheImage(key, image, loadedAlpha);
    WriteOptionalFlag(hasAlpha, loadedAlpha);
    return image;
}

ISharedImage* CGraphicResourcesManager::LoadImageWithMask(const char* path, const char* maskPath, bool* maskMissing,
                                                          bool* hasAlpha) {
    WriteOptionalFlag(maskMissing, false);
    ISharedImage* image = FindOrLoadImage(path, hasAlpha);
    if (image == nullptr)
        return nullptr;
    // An empty mask path also gives null here and so counts as a missing mask.
    const std::unique_ptr<ISharedImage> mask(FindOrLoadImage(maskPath, nullptr));
    if (mask == nullptr) {
        WriteOptionalFlag(maskMissing, true);
        return image;
    }
    // The combination is a separate object, so the caller's copy of the plain image is deleted
    // after use; the cache still has its own.
    ISharedImage* combined = CombineImageWithMask(*image, *mask);
    delete image;
    WriteOptionalFlag(hasAlpha, true);
    return combined;
}

ISharedImage* CGraphicResourcesManager::GetImage(const char* path, const char* maskPath, bool* hasAlpha) {
    if (IsEmptyPath(maskPath))
        return FindOrLoadImage(path, hasAlpha);
    WriteOptionalFlag(hasAlpha, false);
    if (IsEmptyPath(path))
        return nullptr;
    // For example, a.bmp with m.bmp gives the key a.bmp<+>m.bmp, distinct from the entry of a.bmp
    // alone.
    const Core::CCharString key = JoinKey(JoinKey(path, "<+>").GetText(), maskPath);
    ISharedImage* image = nullptr;
    if (FindImage(key, image, hasAlpha))
        return image;
    bool maskMissing = false;
    bool combinedAlpha = false;
    // When the image itself fails, the mask is never looked up and maskMissing stays false, so the
    // null result is cached under the pair's key.
    image = LoadImageWithMask(path, maskPath, &maskMissing, &combinedAlpha);
    // Without its mask file the pair is asked for again next time (the mask's own failure is
    // cached in its own entry).
    if (!maskMissing)
        CacheImage(key, image, combinedAlpha);
    WriteOptionalFlag(hasAlpha, combinedAlpha);
    return image;
}

ISharedBitmap* CGraphicResourcesManager::GetAlphaMask(const char* path) {
    if (IsEmptyPath(path))
        return nullptr;
    const Core::CCharString key = JoinKey(path, ":alpha");
    ISharedBitmap* mask = nullptr;
    if (FindMask(key, mask))
        return mask;
    bool hasAlpha = false;
    const std::unique_ptr<ISharedImage> image(FindOrLoadImage(path, &hasAlpha));
    // An image without alpha leaves no mask entry, but the image is cached by now, so asking again
    // costs two lookups and no file access.
    if (image == nullptr || !hasAlpha)
        return nullptr;
    mask = MakeAlphaMask(*image);
    return mask != nullptr ? CacheMask(key, mask) : nullptr;
}

ISharedBitmap* CGraphicResourcesManager::GetMaskImage(const char* path) {
    if (IsEmptyPath(path))
        return nullptr;
    // The bare path can serve as the key because masks have a map of their own; the :alpha suffix
    // keeps the two kinds of mask for one file apart.
    const Core::CCharString key(path);
    ISharedBitmap* cached = nullptr;
    if (FindMask(key, cached))
        return cached;
    const std::unique_ptr<ISharedImage> image(FindOrLoadImage(path, nullptr));
    if (image == nullptr)
        return nullptr;
    const Core::C2DSize size = image->GetSize();
    auto mask = std::make_unique<CDIBBitmap>(size, 1);
    // The surface lives only as long as this if statement, so it is gone before the bitmap is
    // shared. Drawing into a 1-bit bitmap reduces the image to two colours.
    if (const std::unique_ptr<IDrawSurface> surface(mask->CreateDrawSurface(nullptr)); surface != nullptr)
        surface->DrawImage(*image, {0, 0}, {0, 0}, size);
    return CacheMask(key, mask.release());
}

void CGraphicResourcesManager::ReleaseResources(bool all) {
    // Failed loads are null entries: they stay unless everything goes.
    const auto pick = [all](const auto* object) {
        // The count includes the cache's own copy, so 1 means that no caller holds the object; the
        // null test has to come before the call.
        return all || (object != nullptr && object->GetReferenceCount() == 1);
    };
    EraseEntries(
        m_masks, [](ISharedBitmap* mask) { return mask; }, pick);
    EraseEntries(
        m_images, [](const SImageEntry& entry) { return entry.image; }, pick);
}

} // namespace Orvik::Graphics
