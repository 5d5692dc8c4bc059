// Window classes: registration under (name, instance), global classes, unregistration, and the
// activation-context calls that wrap registration on the platform.
#include "WindowClasses.h"

#include "Controls/ControlCommon.h"

#include <algorithm>
#include <cstring>

namespace Platform::Internal {

namespace {

// Keeps the window classes as shared records in one list of the window state, read and changed
// under the windows lock. Registration, removal and lookup first make sure that the system control
// classes are in the list, so an application's class is checked against them. Window creation
// finds its class through FindClassLocked and counts the window in the record, and that count
// keeps UnregisterClassA from removing a class in use. The activation-context calls stand apart
// and keep no state.
constexpr std::size_t MaximumClassNameLength = 256;

// A name below 0x10000 is an atom and must not be read as text. Null passes this test as atom 0,
// so callers check for null before they come here.
bool IsAtom(LPCSTR name) { return reinterpret_cast<std::uintptr_t>(name) < 0x10000; }

bool Matches(const CWindowClass& windowClass, LPCSTR name) {
    if (IsAtom(name))
        return windowClass.atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    return EqualNoCase(windowClass.name, name);
}

bool IsGlobal(const WNDCLASSA& windowClass) { return (windowClass.style & CS_GLOBALCLASS) != 0; }
bool IsGlobal(const CWindowClass& windowClass) { return IsGlobal(windowClass.data); }

} // namespace

void EnsureSystemClassesLocked() {
    static bool registered = false; // under the windows lock
    if (registered)
        return;
    registered = true;
    CWindowState& state = WindowState();
    for (const SSystemClass& system : SystemControlClasses()) {
        auto record = std::make_shared<CWindowClass>();
        record->name = system.name;
        // The global flag lets a lookup from any instance end at this record, and makes
        // RegisterClassA refuse a second global class of the same name.
        record->data.style = system.style | CS_GLOBALCLASS;
        record->data.lpfnWndProc = system.procedure;
        // Points into the record's own string. The list holds shared pointers, so the text stays
        // in place when the list grows.
        record->data.lpszClassName = record->name.c_str();
        record->atom = state.nextAtom++;
        record->system = true;
        record->scrollStylesForList = system.scrollStylesForList;
        state.classes.push_back(record);
    }
}

std::shared_ptr<CWindowClass> FindClassLocked(LPCSTR name, HINSTANCE instance) {
    EnsureSystemClassesLocked();
    if (name == nullptr)
        return nullptr;
    std::shared_ptr<CWindowClass> global;
    for (const auto& windowClass : WindowState().classes) {
        if (!Matches(*windowClass, name))
            continue;
        // The instance's own class is returned at once while a global one is only remembered, so
        // the own class wins wherever the two stand in the list.
        if (windowClass->data.hInstance == instance)
            return windowClass;
        if (IsGlobal(*windowClass) && global == nullptr)
            global = windowClass;
    }
    return global;
}

} // namespace Platform::Internal

using namespace Platform::Internal;

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    // cbWndExtra later sizes the extra bytes of each window of the class, so a negative count has
    // to stop here: cast to size_t it would ask for a huge buffer.
    if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr || windowClass->lpszClassName == nullptr ||
        IsAtom(windowClass->lpszClassName) || windowClass->cbClsExtra < 0 || windowClass->cbWndExtra < 0 ||
        windowClass->cbWndExtra > 40000) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Looks at no more than 257 characters: a name of 256 passes, a longer one gives 257 and is
    // refused without reading on to its end.
    const std::size_t length = strnlen(windowClass->lpszClassName, MaximumClassNameLength + 1);
    if (length == 0 || length > MaximumClassNameLength) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name(windowClass->lpszClassName, length);
    auto lock = LockWindows();
    EnsureSystemClassesLocked();
    CWindowState& state = WindowState();
    // Names listed here are refused as if memory had run out. The lookup uses the lower-case form,
    // so the caller's spelling does not matter.
    if (state.failingClassNames.contains(LowerCase(name))) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    for (const auto& existing : state.classes) {
        // Two instances may each have a local class "View", and a local one may stand beside
        // another instance's global one. Only the same instance, or two global classes, collide.
        if (EqualNoCase(existing->name, name) &&
            (existing->data.hInstance == windowClass->hInstance || (IsGlobal(*existing) && IsGlobal(*windowClass)))) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    // Zero cannot be given out as an atom because it is the return value of a failed registration.
    if (state.nextAtom == 0) { // every atom of the class range was given out
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    auto record = std::make_shared<CWindowClass>();
    record->name = std::move(name);
    record->data = *windowClass;
    // Replaces the caller's pointer that came with the struct, so the class does not depend on the
    // caller's buffer.
    record->data.lpszClassName = record->name.c_str();
    record->data.lpszMenuName = nullptr; // no menus here; the caller's text may not outlive the call
    record->atom = state.nextAtom++;
    state.classes.push_back(record);
    return record->atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    auto lock = LockWindows();
    EnsureSystemClassesLocked();
    auto& classes = WindowState().classes;
    // The instance has to match exactly; unlike FindClassLocked there is no fallback to a global
    // class of another instance.
    auto found = std::find_if(classes.begin(), classes.end(), [&](const auto& windowClass) {
        return className != nullptr && Matches(*windowClass, className) && windowClass->data.hInstance == instance &&
               !windowClass->system;
    });
    if (found == classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // CreateWindowExA raises this count and RemoveLocked lowers it, so a class can go only after
    // its last window has left the table.
    if ((*found)->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    classes.erase(found);
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* windowClass) {
    auto lock = LockWindows();
    std::shared_ptr<CWindowClass> found = FindClassLocked(className, instance);
    if (found == nullptr || windowClass == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *windowClass = found->data;
    return TRUE;
}

int GetClassNameA(HWND window, LPSTR buffer, int bufferSize) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr || buffer == nullptr || bufferSize <= 0)
        return 0;
    const std::string& name = record->windowClass->name;
    // One byte is kept for the terminator: with a buffer of 4, "Button" is cut to "But" and 3 is
    // returned.
    const std::size_t length = std::min<std::size_t>(name.size(), static_cast<std::size_t>(bufferSize) - 1);
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

// No context is stacked, so the cookie is 0, and DeactivateActCtx takes any cookie without looking
// at it.
BOOL ActivateActCtx(HANDLE, ULONG_PTR* cookie) {
    if (cookie != nullptr)
        *cookie = 0;
    return TRUE;
}

BOOL DeactivateActCtx(DWORD, ULONG_PTR) { return TRUE; }

BOOL GetCurrentActCtx(HANDLE* activationContext) {
    if (activationContext != nullptr)
        *activationContext = nullptr;
    return TRUE;
}

void ReleaseActCtx(HANDLE) {}
