// The process's cache of skin pictures: every image file (alone or combined with a mask file) and
// every hit mask is made once and shared, the cache keeping one copy of its own.
#pragma once

#include "Orvik/Core/CharString.h"

#include <functional>
#include <string_view>
#include <unordered_map>

namespace Orvik::Graphics {

class ISharedBitmap;
class ISharedImage;

// Keys are the exact, case-sensitive texts: the path, path + "<+>" + mask path for an image with
// its mask, and path + ":alpha" for the mask of an image's alpha. Every object handed out is a new
// shared copy owned by the caller, which stays valid after the cache or the manager is gone. A
// failed image load is remembered and answered null until ReleaseResources(true).
// User-interface thread only: no lock.
class CGraphicResourcesManager {
public:
    CGraphicResourcesManager() = default;
    // ReleaseResources(true).
    virtual ~CGraphicResourcesManager();
    CGraphicResourcesManager(const CGraphicResourcesManager&) = delete;
    CGraphicResourcesManager& operator=(const CGraphicResourcesManager&) = delete;

    // Null for a null or empty path and for a file that does not load.
    ISharedImage* FindOrLoadImage(const char* path, bool* hasAlpha);
    // The image combined with the mask file; without a mask file the plain image and `maskMissing`.
    ISharedImage* LoadImageWithMask(const char* path, const char* maskPath, bool* maskMissing, bool* hasAlpha);
    // The image alone (null or empty mask path), or combined with its mask; the combination is
    // cached only when the mask was found.
    ISharedImage* GetImage(const char* path, const char* maskPath, bool* hasAlpha);
    // A 1-bit mask of the image's alpha, null for an image without alpha (nothing is cached then).
    ISharedBitmap* GetAlphaMask(const char* path);
    // A 1-bit copy of the image of the file.
    ISharedBitmap* GetMaskImage(const char* path);
    // all: every entry goes, failed loads too. Otherwise the entries nothing but the cache holds.
    void ReleaseResources(bool all);

private:
    struct SImageEntry {
        ISharedImage* image; // the cache's own copy; null for a failed load
        bool hasAlpha;
    };
    struct CKeyHash {
        std::size_t operator()(const Core::CCharString& key) const {
            return std::hash<std::string_view>()(std::string_view(key.GetText(), key.GetLength()));
        }
    };
    using CMaskCache = std::unordered_map<Core::CCharString, ISharedBitmap*, CKeyHash>;
    using CImageCache = std::unordered_map<Core::CCharString, SImageEntry, CKeyHash>;

    // A shared copy of a cached image, and its flag, when the key is cached.
    bool FindImage(const Core::CCharString& key, ISharedImage*& image, bool* hasAlpha) const;
    // Caches a copy of `image` (or a failed load) under the key.
    void CacheImage(const Core::CCharString& key, ISharedImage* image, bool hasAlpha);
    bool FindMask(const Core::CCharString& key, ISharedBitmap*& mask) const;
    // Caches a copy of a mask that was made, and returns the mask.
    ISharedBitmap* CacheMask(const Core::CCharString& key, ISharedBitmap* mask);

    CMaskCache m_masks;
    CImageCache m_images;
};

} // namespace Orvik::Graphics
