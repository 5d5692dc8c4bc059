// The module's registry of window classes: every class the toolkit registers is named after the
// module instance and recorded here, so that all of them go when the module is unloaded and a
// module loaded again registers its classes afresh with its new window procedures.
#pragma once

#include "Orvik/System/CriticalSection.h"
#include "Platform/Win32.h"

#include <string>
#include <unordered_map>

namespace Orvik::GUI {

// The suffixes of the toolkit's window classes; a class name is the module instance printed with
// "%p" followed by one of them.
inline constexpr const char* kChildWindowClassSuffix = "::_Orvik_GUI_ChildWindowClass64_";
inline constexpr const char* kDoubleClickChildWindowClassSuffix = "::_Orvik_GUI_DoubleClickChildWindowClass64_";
inline constexpr const char* kDialogWindowClassSuffix = "::_Orvik_GUI_DialogWindowClass64_";
inline constexpr const char* kFrameWindowClassSuffix = "::_Orvik_GUI_FrameWindowClass_";
inline constexpr const char* kThreadInvokerWindowClassSuffix = "::_Orvik_GUI_ThreadInvokerWindow64_";

// The instance of the module that holds the toolkit (the plug-in inside a host, not the host).
HINSTANCE GetModuleInstance();
// The module instance printed with "%p", followed by the suffix.
std::string MakeWindowClassName(const char* suffix);
// Registers the class with RegisterClassA and, when that gives an atom, records it with the
// manager. A class of that name that exists already stays as it is (its procedure and style) and
// is used instead; the answer says whether this call registered the class.
bool RegisterWindowClass(const WNDCLASSA& windowClass);

// One per process, made on first use from any thread and destroyed with the module, which
// unregisters every recorded class. Each operation runs entirely under the manager's lock.
class CWin32WindowClassManager {
public:
    static CWin32WindowClassManager& GetInstance();

    CWin32WindowClassManager() = default;
    ~CWin32WindowClassManager();
    CWin32WindowClassManager(const CWin32WindowClassManager&) = delete;
    CWin32WindowClassManager& operator=(const CWin32WindowClassManager&) = delete;

    // Records (name, instance) of a class that RegisterClassA has just accepted; a null name is
    // recorded as "". A name recorded already is recorded once.
    void RegisterClass(const WNDCLASSA& windowClass);
    // UnregisterClassA(name, instance) for every recorded class, then forgets them all. A class
    // that cannot go (a window of it still exists) is forgotten all the same.
    void UnregisterAll();
    bool IsRecorded(const char* className);

private:
    System::CCriticalSection m_lock;
    std::unordered_map<std::string, HINSTANCE> m_classes; // under m_lock
};

} // namespace Orvik::GUI
