// The lookup of registered window classes, shared by window creation. Not part of the platform's
// interface.
#pragma once

#include "WindowManager.h"

namespace Platform::Internal {

// The class of (name, instance), else a global class of the name; null when there is none. The name
// may be an atom. Under the windows lock.
// The system control classes ("Button", "Edit" ...) are registered on the first lookup: global
// classes of no instance that UnregisterClassA refuses.
void EnsureSystemClassesLocked();
std::shared_ptr<CWindowClass> FindClassLocked(LPCSTR name, HINSTANCE instance);

} // namespace Platform::Internal
