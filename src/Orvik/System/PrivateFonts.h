// Font files loaded for this process only: skins bring their fonts with them.
#pragma once

namespace Orvik::System {

// True when the file gave at least one font. Each add is undone by one remove of the same file.
bool AddPrivateFont(const char* fileName);
// The platform's result: non-zero when an add of the file was undone.
int RemovePrivateFont(const char* fileName);

} // namespace Orvik::System
