// The process's private font list; FreeType tells whether a file holds fonts and how many.
#include "PlatformInternal.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <limits.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {

struct SFontFile {
    std::string name; // as the caller gave it
    std::string path; // absolute
};

struct SFontList {
    std::mutex mutex;
    std::vector<SFontFile> files; // in the order added
    std::atomic<std::uint64_t> generation{0};
};

// Never destroyed: fonts may be removed while the process exits (skins unload late).
SFontList& Fonts() {
    static SFontList* list = new SFontList;
    return *list;
}

// The absolute path of an existing file, or empty.
std::string AbsolutePath(const char* fileName) {
    char* resolved = realpath(fileName, nullptr);
    if (resolved == nullptr)
        return {};
    std::string path(resolved);
    std::free(resolved);
    return path;
}

// The number of faces FreeType finds in the file; 0 when it cannot open it.
int CountFaces(const std::string& path) {
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0)
        return 0;
    int faces = 0;
    FT_Face face;
    // Face index -1 only reads how many faces the file holds.
    if (FT_New_Face(library, path.c_str(), -1, &face) == 0) {
        faces = static_cast<int>(face->num_faces);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return faces;
}

} // namespace

int AddFontResourceExA(LPCSTR fileName, DWORD, PVOID) {
    if (fileName == nullptr)
        return 0;
    std::string path = AbsolutePath(fileName);
    if (path.empty())
        return 0;
    int faces = CountFaces(path);
    if (faces <= 0)
        return 0;
    SFontList& fonts = Fonts();
    std::lock_guard<std::mutex> lock(fonts.mutex);
    fonts.files.push_back({fileName, path});
    ++fonts.generation;
    return faces;
}

BOOL RemoveFontResourceExA(LPCSTR fileName, DWORD, PVOID) {
    if (fileName == nullptr)
        return FALSE;
    // The file may be gone by now; then only its name as given can match.
    std::string path = AbsolutePath(fileName);
    SFontList& fonts = Fonts();
    std::lock_guard<std::mutex> lock(fonts.mutex);
    for (auto entry = fonts.files.begin(); entry != fonts.files.end(); ++entry) {
        if (entry->name == fileName || (!path.empty() && entry->path == path)) {
            fonts.files.erase(entry);
            ++fonts.generation;
            return TRUE;
        }
    }
    return FALSE;
}

std::vector<std::string> Platform::GetPrivateFontFiles() {
    SFontList& fonts = Fonts();
    std::lock_guard<std::mutex> lock(fonts.mutex);
    std::vector<std::string> paths;
    paths.reserve(fonts.files.size());
    for (const SFontFile& file : fonts.files)
        paths.push_back(file.path);
    return paths;
}

std::uint64_t Platform::Internal::PrivateFontGeneration() { return Fonts().generation.load(); }
