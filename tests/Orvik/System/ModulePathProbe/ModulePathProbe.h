// A small shared library for the module-path tests: it builds the framework's module path for
// its own module from inside itself, as the plug-in does inside a host.
#pragma once

extern "C" {
// Copies the path that the library finds for its own module (cut to the buffer, terminated);
// returns the full length of that path.
int OrvikModulePathProbeOwnPath(char* buffer, int size);
// An address inside the library's image.
const void* OrvikModulePathProbeAddress();
}
