// The module's registry of window classes.
#include "Orvik/GUI/WindowClassManager.h"

#include "Orvik/Core/AutoLock.h"
#include "Orvik/System/ModulePath.h"

#include <cstdio>

namespace Orvik::GUI {

HINSTANCE GetModuleInstance() {
    static const HINSTANCE instance = System::CModulePath(System::CModulePath::SOwnModule{}).GetModule();
    return instance;
}

std::string MakeWindowClassName(const char* suffix) {
    char instanceText[2 * sizeof(void*) + 3];
    std::snprintf(instanceText, sizeof instanceText, "%p", static_cast<void*>(GetModuleInstance()));
    return std::string(instanceText) + suffix;
}

bool RegisterWindowClass(const WNDCLASSA& windowClass) {
    // The isolation-aware activation context that Windows needs around the registration is no
    // concern here: the module has no manifest of its own.
    if (RegisterClassA(&windowClass) == 0)
        return false;
    CWin32WindowClassManager::GetInstance().RegisterClass(windowClass);
    return true;
}

CWin32WindowClassManager& CWin32WindowClassManager::GetInstance() {
    // Built exactly once even when two threads ask first; destroyed when the module is unloaded.
    static CWin32WindowClassManager manager;
    return manager;
}

CWin32WindowClassManager::~CWin32WindowClassManager() { UnregisterAll(); }

void CWin32WindowClassManager::RegisterClass(const WNDCLASSA& windowClass) {
    Core::CAutoLock lock(&m_lock);
    const char* name = windowClass.lpszClassName != nullptr ? windowClass.lpszClassName : "";
    m_classes.try_emplace(name, windowClass.hInstance);
}

void CWin32WindowClassManager::UnregisterAll() {
    Core::CAutoLock lock(&m_lock);
    for (const auto& [name, instance] : m_classes)
        UnregisterClassA(name.c_str(), instance);
    m_classes.clear();
}

bool CWin32WindowClassManager::IsRecorded(const char* className) {
    Core::CAutoLock lock(&m_lock);
    return m_classes.count(className != nullptr ? className : "") != 0;
}

} // namespace Orvik::GUI
