// Tests of the window-class registry: class names, recording what was registered, unregistering
// everything at unload and registering afresh afterwards.
#include "Orvik/GUI/WindowClassManager.h"

#include "Orvik/System/ModulePath.h"

#include "GUITestWindows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

using namespace Orvik::GUI;

namespace {

// Registers window classes and compares the manager's records with what GetClassInfoA reports,
// since the two can differ. RegisterWindowClass feeds the same singleton that Manager() returns,
// so UnregisterAll also removes classes registered through the free function. Records and classes
// outlive a single test, which is why the fixture clears them at the end and each test that
// registers a named class uses a suffix of its own.
LRESULT ClassTestProcedureA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Behaves like the first procedure; only its address differs, which lets a test tell from
// lpfnWndProc whose registration is in force.
LRESULT ClassTestProcedureB(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The result points into the characters of name and does not own them, so the callers keep the
// string in a local variable until registration is done.
WNDCLASSA MakeTestClass(const std::string& name, WNDPROC procedure, UINT style = 0) {
    WNDCLASSA windowClass{};
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleInstance();
    windowClass.lpszClassName = name.c_str();
    return windowClass;
}

class WindowClassManager : public GUITest::CGUIWindowTest {
protected:
    // Runs even when an ASSERT ends the test early, so records left behind do not reach the next
    // test.
    ~WindowClassManager() override { CWin32WindowClassManager::GetInstance().UnregisterAll(); }
    CWin32WindowClassManager& Manager() { return CWin32WindowClassManager::GetInstance(); }
};

TEST(WindowClassNames, AreTheOwnModuleInstanceFollowedByTheSuffix) {
    const HINSTANCE ownModule = Orvik::System::CModulePath(Orvik::System::CModulePath::SOwnModule{}).GetModule();
    EXPECT_EQ(GetModuleInstance(), ownModule);
    ASSERT_NE(ownModule, nullptr);
    // The expected prefix is printed here with %p instead of being written out, because the form
    // of a printed pointer depends on the C library.
    char printed[64];
    std::snprintf(printed, sizeof printed, "%p", static_cast<void*>(ownModule));
    for (const char* suffix : {kChildWindowClassSuffix, kDoubleClickChildWindowClassSuffix, kDialogWindowClassSuffix,
                               kFrameWindowClassSuffix, kThreadInvokerWindowClassSuffix})
        EXPECT_EQ(MakeWindowClassName(suffix), std::string(printed) + suffix);
}

TEST_F(WindowClassManager, KeepsTheFirstRegistrationOfAName) {
    const std::string name = MakeWindowClassName("::KeepsFirst");
    // The two attempts differ in style and in procedure, so the class information read back shows
    // that the refused one changed neither.
    EXPECT_TRUE(RegisterWindowClass(MakeTestClass(name, ClassTestProcedureA, CS_DBLCLKS)));
    EXPECT_TRUE(Manager().IsRecorded(name.c_str()));
    EXPECT_FALSE(RegisterWindowClass(MakeTestClass(name, ClassTestProcedureB, CS_OWNDC)));

    WNDCLASSA registered{};
    ASSERT_TRUE(GetClassInfoA(GetModuleInstance(), name.c_str(), &registered));
    EXPECT_EQ(registered.style, CS_DBLCLKS);
    EXPECT_EQ(registered.lpfnWndProc, &ClassTestProcedureA);

    Manager().UnregisterAll();
    EXPECT_FALSE(GetClassInfoA(GetModuleInstance(), name.c_str(), &registered)) << "unregistered once, for good";
    EXPECT_FALSE(Manager().IsRecorded(name.c_str()));
}

TEST_F(WindowClassManager, RegistersAfreshAfterUnregisteringAll) {
    // A module unloaded and loaded again brings new window procedures under the same class names.
    const std::string name = MakeWindowClassName("::Afresh");
    ASSERT_TRUE(RegisterWindowClass(MakeTestClass(name, ClassTestProcedureA)));
    Manager().UnregisterAll();
    // Can succeed only if the first class is really gone, because a module cannot register the
    // same name twice.
    ASSERT_TRUE(RegisterWindowClass(MakeTestClass(name, ClassTestProcedureB)));
    WNDCLASSA registered{};
    ASSERT_TRUE(GetClassInfoA(GetModuleInstance(), name.c_str(), &registered));
    EXPECT_EQ(registered.lpfnWndProc, &ClassTestProcedureB);
    EXPECT_TRUE(Manager().IsRecorded(name.c_str()));
}

TEST_F(WindowClassManager, RecordsNothingForARefusedRegistration) {
    const std::string name = MakeWindowClassName("::Refused");
    // Forces the refusal for this name, so the failure does not depend on an earlier class with
    // the same name.
    Platform::Desktop::FailRegisterClass(name.c_str());
    EXPECT_FALSE(RegisterWindowClass(MakeTestClass(name, ClassTestProcedureA)));
    Platform::Desktop::FailRegisterClass(nullptr);
    EXPECT_FALSE(Manager().IsRecorded(name.c_str()));
}

TEST_F(WindowClassManager, RecordsANullNameAsEmpty) {
    // lpszClassName stays null from the zero initialisation, so the manager has to file a class
    // that has no name pointer.
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ClassTestProcedureA;
    windowClass.hInstance = GetModuleInstance();
    Manager().RegisterClass(windowClass);
    EXPECT_TRUE(Manager().IsRecorded(""));
    Manager().UnregisterAll(); // the failing unregistration of "" is ignored
    EXPECT_FALSE(Manager().IsRecorded(""));
}

TEST_F(WindowClassManager, ForgetsAClassThatStillHasWindows) {
    const std::string name = MakeWindowClassName("::InUse");
    ASSERT_TRUE(RegisterWindowClass(MakeTestClass(name, ClassTestProcedureA)));
    // An existing window keeps its class in use, and the system refuses to unregister such a
    // class.
    HWND window =
        CreateWindowExA(0, name.c_str(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleInstance(), nullptr);
    ASSERT_NE(window, nullptr);
    Manager().UnregisterAll();
    EXPECT_FALSE(Manager().IsRecorded(name.c_str()));
    WNDCLASSA registered{};
    EXPECT_TRUE(GetClassInfoA(GetModuleInstance(), name.c_str(), &registered)) << "refused while its window lives";
    // The manager no longer knows the class, so the fixture's cleanup cannot remove it. The window
    // has to go first, or this unregistration would be refused too.
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassA(name.c_str(), GetModuleInstance()));
}

TEST_F(WindowClassManager, TwoThreadsRegisteringOneClassRecordItOnce) {
    const std::string name = MakeWindowClassName("::TwoThreads");
    // Each thread writes only its own element and the array is read after both joins, so it needs
    // no lock.
    bool registered[2] = {false, false};
    std::thread first([&] { registered[0] = RegisterWindowClass(MakeTestClass(name, ClassTestProcedureA)); });
    std::thread second([&] { registered[1] = RegisterWindowClass(MakeTestClass(name, ClassTestProcedureB)); });
    first.join();
    second.join();
    // Either thread may win, so the results are compared with each other and no winner is named.
    EXPECT_NE(registered[0], registered[1]) << "exactly one registration succeeds";
    EXPECT_TRUE(Manager().IsRecorded(name.c_str()));
    Manager().UnregisterAll();
    WNDCLASSA remaining{};
    EXPECT_FALSE(GetClassInfoA(GetModuleInstance(), name.c_str(), &remaining));
}

} // namespace
