// Private fonts over the platform's font resources.
#include "Orvik/System/PrivateFonts.h"

#include "Platform/Win32.h"

namespace Orvik::System {

bool AddPrivateFont(const char* fileName) { return AddFontResourceExA(fileName, FR_PRIVATE, nullptr) > 0; }

int RemovePrivateFont(const char* fileName) { return RemoveFontResourceExA(fileName, FR_PRIVATE, nullptr); }

} // namespace Orvik::System
