// Test helper: what the process has mapped, as /proc/self/maps lists it, so that a test can show
// that a library is loaded only when something needs it.
#pragma once

#include <string>

namespace OrvikTest {

// Whether the process maps a file whose name (without its folder) starts with `prefix`, as
// "libOSMesa.so" for any version of that library.
bool IsFileMapped(const std::string& prefix);

} // namespace OrvikTest
