// The plug-in's saved states as files: read whole with a reason that names what is wrong, and
// looked into before they are loaded, so that a file cut short is reported rather than silently
// ignored by the plug-in (which answers S_OK to it, keeping its settings as they were).
#pragma once

#include "Platform/Win32.h"

#include <string>
#include <vector>

namespace SondrelHost {

// The whole file; false with "cannot read 'x': <system reason>", "'x' is a folder, not a saved
// state", "'x' is empty" or "'x' is not a saved state" (far larger than any state).
bool ReadStateFile(const std::string& path, std::vector<BYTE>& bytes, std::string& error);

// A warning for a state whose body is shorter than its length field says, empty otherwise. The
// layout is the persistence version block (24 bytes), a 4-byte little-endian length, the body.
std::string TruncatedStateWarning(const std::string& path, const std::vector<BYTE>& bytes);

// The system's reason for the last failed call ("Permission denied"...), from errno.
std::string SystemReason(int error);

} // namespace SondrelHost
