// Font files that the process loads for itself (skins bring their own fonts). Here they form a
// private list from which the stand-in's text renderer resolves face names first (fontconfig only
// chooses among the system's fonts): a family stays resolvable while any add of its file is not
// yet removed, and fonts realised from a removed file resolve anew on their next use. Include
// "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Kernel/Win32Module.h"
#include "Platform/Win32Types.h"

#include <string>
#include <vector>

// The font is visible to this process only. Every font added here is, since no other process
// shares the list; the flag is accepted as given.
constexpr DWORD FR_PRIVATE = 0x10;
constexpr DWORD FR_NOT_ENUM = 0x20;

// Adds the file's fonts; returns how many (a collection holds several), 0 when the file does not
// exist or FreeType cannot read it as a font. Each add is undone by one remove of the same name.
int AddFontResourceExA(LPCSTR fileName, DWORD flags, PVOID reserved);
// Removes one add of the file, named as it was added or by another path to the same file; FALSE
// when the file was not added.
BOOL RemoveFontResourceExA(LPCSTR fileName, DWORD flags, PVOID reserved);

namespace Platform {

// Not a platform call: the absolute paths of the font files added and not yet removed, oldest
// first, a file added twice appearing twice. The text renderer reads their family names from them.
std::vector<std::string> GetPrivateFontFiles();

} // namespace Platform
