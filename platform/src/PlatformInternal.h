// Helpers shared by the stand-in's own sources; not part of the platform's interface.
#pragma once

#include "Platform/Win32.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Internal {

// The registry form of an identifier in 8-bit text (38 characters and the NUL).
constexpr int GuidTextSize = 39;
void FormatGuid(const GUID& guid, char (&text)[GuidTextSize]);
bool ParseGuid(const char* text, GUID& guid);

// UTF-16 text (NUL-terminated; null reads as empty) as UTF-8, malformed units as U+FFFD.
std::string ToUtf8(const WCHAR* text);

// The class object of an in-process server that is registered and already loaded in this
// process (REGDB_E_CLASSNOTREG otherwise).
HRESULT GetClassObjectOfLoadedServer(REFCLSID clsid, REFIID riid, void** object);

// The absolute file path of the module (shared library or program) that holds `address`, or
// empty when it cannot be found.
std::string ModulePathOfAddress(const void* address);

// The user's application data folder without a trailing separator (ORVIK_APPDATA_DIR, else
// $XDG_CONFIG_HOME when absolute, else ~/.config); empty when no home folder is known.
std::string ApplicationDataFolder();

// Creates an absolute folder and its missing parents ('\\' counts as a separator too): the
// result codes of SHCreateDirectoryExA.
LONG CreateFolderTree(const std::string& path);

// A number that changes whenever the private font list does (AddFontResourceExA,
// RemoveFontResourceExA), so that the text renderer knows when to resolve its faces anew.
std::uint64_t PrivateFontGeneration();

// Reads a whole file of at most `maxSize` bytes into `bytes`; false with the last error set
// (ERROR_FILE_NOT_FOUND, ERROR_INVALID_DATA for a larger file, ERROR_READ_FAULT).
bool ReadWholeFile(const char* path, std::size_t maxSize, std::vector<BYTE>& bytes);

} // namespace Platform::Internal
