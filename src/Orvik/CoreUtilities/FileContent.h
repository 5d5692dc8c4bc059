// Reading a whole file into memory: how the stores load their files before parsing them, so the
// parsers see one consistent copy and never a file that changes under them.
#pragma once

#include <string>

namespace Orvik::CoreUtilities {

// Appends the bytes of the file at `path` to `content`. False when the file cannot be opened or
// read (a folder cannot be read).
bool ReadWholeFile(const char* path, std::string& content);

} // namespace Orvik::CoreUtilities
