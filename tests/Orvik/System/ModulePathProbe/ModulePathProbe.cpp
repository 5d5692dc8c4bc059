// The module-path probe library (see ModulePathProbe.h).
#include "ModulePathProbe.h"

#include "Orvik/System/ModulePath.h"

#include <cstring>

namespace {
const int s_probeData = 1;
}

extern "C" int OrvikModulePathProbeOwnPath(char* buffer, int size) {
    Orvik::System::CModulePath own{Orvik::System::CModulePath::SOwnModule()};
    const int length = static_cast<int>(std::strlen(own.GetPath()));
    if (size > 0) {
        // With a length of 9 and a size of 5, copied is 4 and the terminator lands in buffer[4].
        // The result is still 9, so a value of size or more means a cut.
        const int copied = length < size ? length : size - 1;
        std::memcpy(buffer, own.GetPath(), static_cast<size_t>(copied));
        buffer[copied] = '\0';
    }
    return length;
}

extern "C" const void* OrvikModulePathProbeAddress() { return &s_probeData; }
