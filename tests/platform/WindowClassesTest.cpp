// Tests of window classes: one registration per (name, instance), names without regard to case,
// global classes, unregistration while windows exist, and the registration-failure knob.
#include "WindowTestSupport.h"

#include <string>

using namespace PlatformTest;

namespace {

// Registers classes through Register, which pairs PlainProcedure with the name, style and instance
// under test, then checks creation, lookup and unregistration. The instances are plain numbers
// cast to handles and serve only to tell registrations apart. Failing calls return 0, and several
// tests also check the last error. Each test unregisters the classes it registered, after
// destroying their windows, since a class with a window cannot be removed.
LRESULT PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

HINSTANCE Instance(std::uintptr_t value) { return reinterpret_cast<HINSTANCE>(value); }

ATOM Register(const char* name, UINT style, HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.style = style;
    windowClass.lpfnWndProc = PlainProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass);
}

class WindowClasses : public CWindowTest {};

TEST_F(WindowClasses, SecondRegistrationFailsAndTheFirstStyleStays) {
    ASSERT_NE(Register("Orvik::Twice", CS_DBLCLKS, Instance(0x1000)), 0);
    // Cleared so that the code read below must come from the failing call.
    SetLastError(0);
    EXPECT_EQ(Register("orvik::TWICE", 0, Instance(0x1000)), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    WNDCLASSA found{};
    ASSERT_TRUE(GetClassInfoA(Instance(0x1000), "ORVIK::twice", &found));
    // The refused call asked for style 0, so finding CS_DBLCLKS shows it changed nothing.
    EXPECT_EQ(found.style, CS_DBLCLKS);
    // Another instance has its own class of the name.
    EXPECT_NE(Register("Orvik::Twice", 0, Instance(0x2000)), 0);
    EXPECT_TRUE(UnregisterClassA("Orvik::Twice", Instance(0x1000)));
    EXPECT_TRUE(UnregisterClassA("Orvik::Twice", Instance(0x2000)));
}

TEST_F(WindowClasses, UnregisterFailsWhileAWindowOfTheClassExists) {
    ASSERT_NE(Register("Orvik::Busy", 0, Instance(0x1000)), 0);
    HWND window =
        CreateWindowExA(0, "Orvik::Busy", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, Instance(0x1000), nullptr);
    ASSERT_NE(window, nullptr);
    char name[64];
    // The returned length leaves out the terminator: "Orvik::Busy" has 11 characters.
    EXPECT_EQ(GetClassNameA(window, name, sizeof name), 11);
    EXPECT_STREQ(name, "Orvik::Busy");
    SetLastError(0);
    EXPECT_FALSE(UnregisterClassA("Orvik::Busy", Instance(0x1000)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    // With its only window gone, the class can be unregistered; a repeat then fails because the
    // class no longer exists.
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassA("Orvik::Busy", Instance(0x1000)));
    EXPECT_FALSE(UnregisterClassA("Orvik::Busy", Instance(0x1000)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
}

TEST_F(WindowClasses, GlobalClassesServeEveryInstanceAndAtomsNameClasses) {
    ATOM atom = Register("Orvik::Global", CS_GLOBALCLASS, Instance(0x3000));
    ASSERT_NE(atom, 0);
    // This name is not registered here, so creation has to fail.
    EXPECT_EQ(CreateWindowExA(0, "Orvik::Local", nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // Instance 0x9999 registered nothing; the class is found because CS_GLOBALCLASS opens it to
    // other instances.
    HWND byName =
        CreateWindowExA(0, "orvik::global", nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, Instance(0x9999), nullptr);
    // MAKEINTATOM puts the atom's number where the name pointer goes, so the argument must not be
    // read as a string.
    HWND byAtom =
        CreateWindowExA(0, MAKEINTATOM(atom), nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(byName, nullptr);
    EXPECT_NE(byAtom, nullptr);
    DestroyWindow(byName);
    DestroyWindow(byAtom);
    EXPECT_TRUE(UnregisterClassA("Orvik::Global", Instance(0x3000)));
}

TEST_F(WindowClasses, RejectsBadRegistrations) {
    // The record has a name, so only the missing procedure can cause the refusal.
    WNDCLASSA noProcedure{};
    noProcedure.lpszClassName = "Orvik::NoProcedure";
    std::string longName(300, 'x');
    struct SCase {
        const char* name;
        const WNDCLASSA* windowClass;
    } cases[] = {{"null record", nullptr}, {"no procedure", &noProcedure}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RegisterClassA(c.windowClass), 0);
    }
    // Register supplies a procedure, which leaves the name, too long or empty, as the only reason
    // to refuse.
    EXPECT_EQ(Register(longName.c_str(), 0, nullptr), 0);
    EXPECT_EQ(Register("", 0, nullptr), 0);
}

TEST_F(WindowClasses, KnobMakesRegistrationFailForOneName) {
    Platform::Desktop::FailRegisterClass("Orvik::Refused");
    EXPECT_EQ(Register("ORVIK::REFUSED", 0, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_NE(Register("Orvik::Accepted", 0, nullptr), 0);
    // Null switches the knob off, after which the refused name registers normally.
    Platform::Desktop::FailRegisterClass(nullptr);
    EXPECT_NE(Register("Orvik::Refused", 0, nullptr), 0);
    UnregisterClassA("Orvik::Refused", nullptr);
    UnregisterClassA("Orvik::Accepted", nullptr);
}

// Only the return values are checked, not what the calls write to cookie or context.
TEST_F(WindowClasses, ActivationContextCallsSucceed) {
    ULONG_PTR cookie = 99;
    EXPECT_TRUE(ActivateActCtx(nullptr, &cookie));
    EXPECT_TRUE(DeactivateActCtx(0, cookie));
    HANDLE context = reinterpret_cast<HANDLE>(1);
    EXPECT_TRUE(GetCurrentActCtx(&context));
    ReleaseActCtx(context);
}

} // namespace
