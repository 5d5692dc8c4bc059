// Atomic replacement of a file: the new content goes into a temporary file beside the target,
// which is renamed over it only when every write, flush and close succeeded. Every store that
// saves a file (XML and INI data objects, presets, settings) writes through here, so a full disk
// or a crash never leaves a half-written file in place of the old one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Orvik::CoreUtilities {

// Replaces the file at `path` by the `size` bytes of `data`. False, with the old file (if any)
// untouched and no temporary file left behind, when the temporary file cannot be made, a write,
// flush or close fails, or the rename fails. A file that already exists keeps its permissions.
bool WriteFileAtomically(const char* path, const void* data, std::size_t size);

// `text` with every line end written as CR LF, as the system's text files are: each LF that does
// not follow a CR gets one.
std::string ToCrLfLineEnds(std::string_view text);

// WriteFileAtomically of ToCrLfLineEnds(text).
bool WriteTextFileAtomically(const char* path, std::string_view text);

} // namespace Orvik::CoreUtilities
