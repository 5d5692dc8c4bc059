// Reading a whole file into memory: how the stores load their files before parsing them, so the
// parsers see one consistent copy and never a file that changes under them.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace Orvik::CoreUtilities {

// Appends the bytes of the file at `path` to `content`. False when the file cannot be opened or
// read (a folder cannot be read), and when it holds more than `maximumBytes`: a regular file is
// measured before anything is read, any other file (a pipe) stops being read past the bound.
bool ReadWholeFile(const char* path, std::string& content,
                   std::size_t maximumBytes = std::numeric_limits<std::size_t>::max());

} // namespace Orvik::CoreUtilities
