// Fuzz target of the skin picture readers: any bytes written to a file and loaded as a ".png" (by
// libpng) and as a ".bmp" (through LoadImageA). A picture that comes out must be a bitmap of a
// sane size whose every byte can be read, and freeing it must leave no GDI object behind.
#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/ImageFiles.h"
#include "Platform/Desktop.h"
#include "Platform/Win32.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using OrvikFuzz::Check;

// A folder of the process's own, removed at exit.
class CFuzzFolder {
public:
    CFuzzFolder() : m_path(OrvikFuzz::MakeFuzzFolder("orvik-image-fuzz")) {}
    std::string File(const char* name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

void LoadAndFree(const std::string& path) {
    const int objects = Platform::Desktop::CountGdiObjects();
    bool hasAlpha = false;
    HBITMAP bitmap = Orvik::Graphics::LoadImageFile(path.c_str(), &hasAlpha);
    if (bitmap == nullptr) {
        Check(Platform::Desktop::CountGdiObjects() == objects, "a refused file leaves no object");
        return;
    }
    const Orvik::Core::C2DSize size = Orvik::Graphics::GetBitmapSize(bitmap);
    const int bits = Orvik::Graphics::GetBitmapBitsPerPixel(bitmap);
    Check(size.width > 0 && size.height > 0, "the picture has pixels");
    Check(std::int64_t{size.width} * size.height * 4 <= Orvik::Graphics::kMaxImageFileBytes,
          "the picture is within the limit");
    const auto* bytes = static_cast<const std::uint8_t*>(Orvik::Graphics::GetBitmapBits(bitmap));
    Check(bytes != nullptr, "the picture is a DIB section");
    // Every byte is readable (the sanitizers see a read past the pixels), and a 32-bit picture is
    // premultiplied: no colour exceeds its pixel's alpha.
    const std::int64_t total = Orvik::Graphics::GetDIBRowBytes(size.width, bits) * size.height;
    std::int64_t sum = 0;
    for (std::int64_t index = 0; index < total; ++index) {
        sum += bytes[index];
        if (bits == 32 && index % 4 != 3)
            Check(bytes[index] <= bytes[index | 3], "colours are premultiplied by alpha");
    }
    Check(sum <= total * 255, "the pixels read back");
    Check(bits == 32 || !hasAlpha, "only 32-bit pictures carry alpha");
    Check(DeleteObject(bitmap) == TRUE, "the picture is deleted");
    Check(Platform::Desktop::CountGdiObjects() == objects, "loading and freeing balance");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const CFuzzFolder folder;
    for (const char* name : {"input.png", "input.bmp"}) {
        const std::string path = folder.File(name);
        OrvikFuzz::WriteFuzzFile(path, data, size);
        LoadAndFree(path);
    }
    return 0;
}
