// Tests of the `validate` sub-command's command line (every value is checked before a run starts)
// and of the editor rig's watch over the desktop and the threads.
#include "HostFoldersTest.h"
#include "HostProgramRun.h"
#include "ValidationEditorRig.h"

#include "Platform/Desktop.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using HostTest::RunHostProgram;

TEST(ValidateCommandTest, RefusesWrongOptionValuesWithTheOptionAndItsRange) {
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } kCases[] = {
        {{"--seed", "abc"}, "invalid value 'abc' for --seed: a whole number from 0 to 4294967295"},
        {{"--seed", "-1"}, "invalid value '-1' for --seed: a whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "invalid value '4294967296' for --seed: a whole number from 0 to 4294967295"},
        {{"--seed", "1.5"}, "invalid value '1.5' for --seed: a whole number from 0 to 4294967295"},
        {{"--seed", ""}, "invalid value '' for --seed"},
        {{"--seed"}, "option --seed needs a value"},
        {{"--duration", "nan"}, "invalid value 'nan' for --duration: a duration from 0 s to 24 h"},
        {{"--duration", "1e400"}, "invalid value '1e400' for --duration"},
        {{"--duration", "-1"}, "invalid value '-1' for --duration"},
        {{"--duration", "90000"}, "invalid value '90000' for --duration"},
        {{"--duration"}, "option --duration needs a value"},
        {{"--module"}, "option --module needs a value"},
        {{"--module", ""}, "invalid value '' for --module: an empty value"},
        {{"--speed", "1"}, "unknown argument '--speed'"},
        {{"--case", "editor"}, "invalid value 'editor' for --case: not a case (the usage lists them)"},
        {{"--case", ""}, "invalid value '' for --case: not a case"},
        {{"--case"}, "option --case needs a value"},
    };
    for (const auto& testCase : kCases) {
        std::vector<std::string> arguments = {"validate"};
        arguments.insert(arguments.end(), testCase.arguments.begin(), testCase.arguments.end());
        SCOPED_TRACE(arguments.size() > 1 ? arguments[1] + " " + (arguments.size() > 2 ? arguments[2] : "") : "");
        const HostTest::SProgramRun run = RunHostProgram(arguments);
        EXPECT_EQ(run.exitCode, SondrelHost::kExitUsage);
        EXPECT_NE(run.err.find(std::string("sondrel-host validate: ") + testCase.message), std::string::npos)
            << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

TEST(ValidateCommandTest, TheUsageListsEveryCase) {
    const HostTest::SProgramRun run = RunHostProgram({"validate", "--case", "none"});
    for (SondrelHost::EValidationCase validationCase : SondrelHost::AllValidationCases())
        EXPECT_NE(run.err.find(std::string(" ") + SondrelHost::GetValidationCaseName(validationCase)),
                  std::string::npos)
            << run.err;
}

TEST(EditorRigTest, TheDesktopCountsSeeWindowsTimersAndGdiObjectsLeftBehind) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "EditorRigTestWindow";
    RegisterClassA(&windowClass);
    const SondrelHost::SDesktopCounts before = SondrelHost::CountDesktop();
    HWND window = CreateWindowExA(0, "EditorRigTestWindow", "Left", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    HWND child = CreateWindowExA(0, "EditorRigTestWindow", "Child", WS_CHILD, 0, 0, 5, 5, window, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    SetTimer(child, 7, 50, nullptr);
    EXPECT_EQ(SondrelHost::CompareDesktopCounts(before, SondrelHost::CountDesktop()),
              "2 windows more, 1 timer more than before");
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    DestroyWindow(window);
    EXPECT_EQ(SondrelHost::CompareDesktopCounts(before, SondrelHost::CountDesktop()), "1 GDI object more than before")
        << "the child and its timer go with the window";
    DeleteObject(pen);
    EXPECT_EQ(SondrelHost::CompareDesktopCounts(before, SondrelHost::CountDesktop()), "");
    EXPECT_EQ(SondrelHost::CompareDesktopCounts(SondrelHost::CountDesktop(), before), "");
}

TEST(EditorRigDeathTest, AThreadThatStopsMovingStopsTheRunNamingEachThreadStillRunningAndItsStep) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Platform::Desktop::SetWaitLimit(200);
            SondrelHost::CWatchdog watchdog("case editor-lifecycle, seed 7");
            SondrelHost::CThreadProgress main("the main thread");
            SondrelHost::CThreadProgress streaming("the streaming thread");
            SondrelHost::CThreadProgress host("the host's state thread");
            watchdog.Watch(main);
            watchdog.Watch(streaming);
            watchdog.Watch(host);
            main.Step("closing the page");
            streaming.Step("delivering 512 frames at frame 1024");
            host.SetDone();
            // Never set: the watchdog ends the process.
            std::promise<void>().get_future().wait();
        },
        testing::ExitedWithCode(SondrelHost::kExitFailure),
        "deadlock in case editor-lifecycle, seed 7: a thread made no progress for 300 ms: the main thread at "
        "\"closing the page\"; the streaming thread at \"delivering 512 frames at frame 1024\"\n$");
}

#ifdef SONDREL_TEST_MODULE

class EditorRigModuleTest : public HostTest::CHostFoldersTest {};

TEST_F(EditorRigModuleTest, TheSkinsParamsAndWidgetsAreComparedWithTheFiltersAndAStaleWidgetIsNamed) {
    SondrelHost::CPluginModule module;
    std::string error;
    ASSERT_TRUE(module.Load(SONDREL_TEST_MODULE, error)) << error;
    SondrelHost::SValidationOptions options;
    SondrelHost::CValidationReport report;
    SondrelHost::SCase context{"test", options, report, module, SondrelHost::CRandom(1)};
    SondrelHost::SFilter filter;
    ASSERT_TRUE(SondrelHost::NewFilter(context, filter)) << report.Failure();
    SondrelHost::CEditorPage page;
    ASSERT_TRUE(page.Open(module, filter.base.Get(), error)) << error;
    SondrelHost::CEditorPage::RunFrame();
    SondrelHost::SSkinComparison skin = SondrelHost::CompareSkinParams(filter);
    EXPECT_EQ(skin.mismatch, "");
    EXPECT_EQ(skin.params, 13) << "Bypass, the nine knobs, both resets and the stereo mode";
    EXPECT_GE(skin.widgets, 13);

    // Set by the host, not yet announced by the skin's proxy, whose tick comes with the next frame:
    // the knob shows a stale position.
    const DWORD attack = 3;
    const float value =
        filter.Get(attack) == filter.ranges[attack].max ? filter.ranges[attack].min : filter.ranges[attack].max;
    ASSERT_EQ(filter.params->SetParam(attack, value), S_OK);
    skin = SondrelHost::CompareSkinParams(filter);
    EXPECT_NE(skin.mismatch.find("a widget of the skin's \"dsp.input3\" shows position "), std::string::npos)
        << skin.mismatch;
    ASSERT_EQ(filter.params->SetParam(attack, filter.ranges[attack].neutral), S_OK);
    SondrelHost::CEditorPage::RunFrame();
    EXPECT_EQ(SondrelHost::CompareSkinParams(filter).mismatch, "");

    page.Close();
    EXPECT_EQ(SondrelHost::CompareSkinParams(filter).mismatch, "the editor shows no skin");
}

#endif // SONDREL_TEST_MODULE

} // namespace
