// Tests of the `validate` sub-command's command line (every value is checked before a run starts),
// of the editor rig's watch over the desktop and the threads, and of the random user and its
// responder.
#include "HostFoldersTest.h"
#include "HostProgramRun.h"
#include "ValidationEditorRig.h"
#include "ValidationUser.h"

#include "Platform/Desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace {

using HostTest::RunHostProgram;

// Runs the host program once for each row and expects the usage exit code, the message on the
// error output and nothing on the standard output. The message is searched for as a substring, so
// a row may give just its beginning, as the one for "1e400" does. The seed rows step just past
// both ends of the range: -1 and 4294967296, which is 2^32.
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
        // Names the failing row by its option and value; a row without a value, such as "--seed"
        // alone, leaves the second part empty.
        SCOPED_TRACE(arguments.size() > 1 ? arguments[1] + " " + (arguments.size() > 2 ? arguments[2] : "") : "");
        const HostTest::SProgramRun run = RunHostProgram(arguments);
        EXPECT_EQ(run.exitCode, SondrelHost::kExitUsage);
        EXPECT_NE(run.err.find(std::string("sondrel-host validate: ") + testCase.message), std::string::npos)
            << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

// "none" is not a case, so the refusal prints the usage on the error output. The space put before
// each name keeps it from matching in the middle of a longer hyphenated one.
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
    // Counted after the class is registered and before the first window exists, so that the
    // differences below come from what the test itself creates.
    const SondrelHost::SDesktopCounts before = SondrelHost::CountDesktop();
    HWND window = CreateWindowExA(0, "EditorRigTestWindow", "Left", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    HWND child = CreateWindowExA(0, "EditorRigTestWindow", "Child", WS_CHILD, 0, 0, 5, 5, window, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    // The timer belongs to the child and is not killed by hand: destroying the parent destroys the
    // child, and the timer has to leave the count with it.
    SetTimer(child, 7, 50, nullptr);
    EXPECT_EQ(SondrelHost::CompareDesktopCounts(before, SondrelHost::CountDesktop()),
              "2 windows more, 1 timer more than before");
    // Created after the first comparison and before the window is destroyed, so the pen alone is
    // left over in the second one. This also shows that a kind with no difference is left out of
    // the text.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    DestroyWindow(window);
    EXPECT_EQ(SondrelHost::CompareDesktopCounts(before, SondrelHost::CountDesktop()), "1 GDI object more than before")
        << "the child and its timer go with the window";
    DeleteObject(pen);
    EXPECT_EQ(SondrelHost::CompareDesktopCounts(before, SondrelHost::CountDesktop()), "");
    EXPECT_EQ(SondrelHost::CompareDesktopCounts(SondrelHost::CountDesktop(), before), "");
}

// The threadsafe style starts the test program anew for the dying process instead of carrying on
// from a fork, which matters for code that uses threads. The body blocks on a promise that is
// never fulfilled, so the exit code and the text can come from nowhere but the watchdog.
TEST(EditorRigDeathTest, AThreadThatStopsMovingStopsTheRunNamingEachThreadStillRunningAndItsStep) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The thread marked as done must not be named, which the pattern ensures by ending right after
    // the streaming thread's step. With the wait limit set to 200 the text is expected to say 300
    // ms, so a change to one number means checking the other.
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

// Builds one entry of a menu snapshot. The submenu flag is derived from the list, so an entry made
// here cannot claim a submenu and have no entries in it.
Platform::Desktop::SMenuItemSnapshot MenuItem(const char* text, UINT id, bool greyed = false,
                                              std::vector<Platform::Desktop::SMenuItemSnapshot> submenu = {}) {
    Platform::Desktop::SMenuItemSnapshot item;
    item.text = text;
    item.id = id;
    item.greyed = greyed;
    item.hasSubmenu = !submenu.empty();
    item.submenu = std::move(submenu);
    return item;
}

// A separator takes up a position in its menu like any other entry, which shifts the paths of the
// entries after it.
Platform::Desktop::SMenuItemSnapshot Separator() {
    Platform::Desktop::SMenuItemSnapshot item;
    item.separator = true;
    return item;
}

// Every answer of the random responder is one a user could give: a button the box has, an item that
// is neither greyed nor a separator (inside a submenu that is not greyed), a known file of the kind
// the dialog asks for or a new one in the folder for a save; the record has one line an answer.
TEST(RandomResponderTest, AnswersOnlyWithChoicesAUserCouldMake) {
    // The fixed seed makes the 100 rounds repeatable, so the checks at the end that every choice
    // has come up do not depend on luck from run to run.
    SondrelHost::CRandom random(5);
    SondrelHost::CRandomResponder responder(random, "/tmp/folder");
    responder.AddKnownFile("/data/a.xml");
    responder.AddKnownFile("/data/b.preset");
    Platform::Desktop::SMenuRequest menu;
    menu.items = {MenuItem("Presets", 0, false, {MenuItem("One", 11), MenuItem("Two", 12, true)}), Separator(),
                  MenuItem("Undo", 1, true), MenuItem("About", 2),
                  MenuItem("Greyed", 0, true, {MenuItem("Hidden", 21)})};
    // A path holds positions counted from zero, not item ids, and separators and greyed entries
    // count too. "One" is the first entry of the first submenu, {0, 0}; "About" follows "Presets",
    // the separator and "Undo", so it is {3}. "Hidden" is not greyed itself, but its parent is, so
    // {4, 0} must not be chosen.
    const std::set<std::vector<UINT>> clickable = {{0, 0}, {3}};
    std::set<std::vector<UINT>> chosen;
    const struct {
        UINT type;
        std::vector<int> buttons;
    } boxes[] = {{MB_OK, {IDOK}}, {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}}, {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}}};
    // Gathers the files the open dialog was answered with; a cancelled dialog adds nothing.
    std::set<std::string> opened;
    for (int round = 0; round < 100; ++round) {
        // No value means the menu was dismissed, which a user may do as well, so it passes without
        // a check.
        const auto answer = responder.AnswerMenu(menu);
        if (answer.has_value()) {
            const auto& path = std::get<std::vector<UINT>>(*answer);
            EXPECT_EQ(clickable.count(path), 1u) << "an item a user cannot click";
            chosen.insert(path);
        }
        for (const auto& box : boxes) {
            Platform::Desktop::SMessageBoxRequest request;
            request.type = box.type;
            const auto button = responder.AnswerMessageBox(request);
            // A box closed without a button passes too. The message reads the button's value just
            // when the check has failed, and it can fail only if there is a value.
            EXPECT_TRUE(!button.has_value() ||
                        std::find(box.buttons.begin(), box.buttons.end(), *button) != box.buttons.end())
                << "a button the box lacks: " << *button;
        }
        // Both known files are on offer, but the filter admits *.xml alone, so the preset must not
        // be picked.
        Platform::Desktop::SFileDialogRequest open;
        open.filters = {{"Skin Files (*.xml)", "*.xml"}};
        if (const auto file = responder.AnswerFileDialog(open)) {
            EXPECT_EQ(file->path, "/data/a.xml");
            opened.insert(file->path);
        }
        Platform::Desktop::SFileDialogRequest save;
        // A save has to name a file in the responder's own folder with the filter's extension; the
        // known preset under /data would fail the check.
        save.save = true;
        save.filters = {{"Presets (*.preset)", "*.preset"}};
        if (const auto file = responder.AnswerFileDialog(save)) {
            EXPECT_TRUE(file->path.starts_with("/tmp/folder/saved-") && file->path.ends_with(".preset")) << file->path;
        }
    }
    // Equality asks for two things: both clickable paths came up at least once, and no other path
    // did.
    EXPECT_EQ(chosen, clickable) << "every clickable item comes up in 100 menus";
    // One entry shows that the open dialog was not cancelled in every round.
    EXPECT_EQ(opened.size(), 1u);
    // Six requests a round: one menu, three message boxes and two file dialogs. Dismissed and
    // cancelled ones count as well, or the total would fall short of 600.
    EXPECT_EQ(responder.Answers(), 100 * 6);
}

// The directed choice takes the item when it can be clicked and tells so; a greyed item is
// dismissed and told; without `click` the menu is only looked at.
TEST(RandomResponderTest, ADirectedChoiceClicksOnlyAnItemThatCanBeClicked) {
    SondrelHost::CRandom random(9);
    SondrelHost::CRandomResponder responder(random, "/tmp/folder");
    Platform::Desktop::SMenuRequest menu;
    menu.items = {MenuItem("Undo", 1, true), MenuItem("Redo", 2)};
    // The outcome has three states: true for an item that can be clicked, false for a greyed one,
    // and no value when the menu has no such item. It is separate from the answer: "Redo" without
    // a click reports true although the menu is dismissed.
    const struct {
        const char* item;
        bool click;
        bool answered;
        std::optional<bool> outcome;
    } cases[] = {
        {"Redo", true, true, true},
        {"Undo", true, false, false},
        {"Redo", false, false, true},
        {"Missing", true, false, std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.item);
        // The direction has to be given before the menu is answered, and its outcome is read
        // afterwards. The same responder serves all the rows, so a direction left over from one
        // row would show up in the next.
        responder.ChooseNextMenuItem(test.item, test.click);
        const auto answer = responder.AnswerMenu(menu);
        EXPECT_EQ(answer.has_value(), test.answered);
        if (answer.has_value()) {
            // The path holds the position of "Redo", 1, and not its id, 2.
            EXPECT_EQ(std::get<std::vector<UINT>>(*answer), std::vector<UINT>{1});
        }
        EXPECT_EQ(responder.TakeDirectedOutcome(), test.outcome);
    }
}

// Requests from other threads than the responder's own, several at once, are answered as Escape
// does (a box without a button, a menu dismissed, a dialog cancelled), and none is lost from the
// record or the count of error boxes.
TEST(RandomResponderTest, RequestsFromOtherThreadsAreAnsweredAsEscapeAndAllRecorded) {
    // The responder is made on the test's own thread, which sends it no request here; every
    // request comes from the tasks below.
    SondrelHost::CRandom random(3);
    SondrelHost::CRandomResponder responder(random, "/tmp/folder");
    responder.AddKnownFile("/data/a.xml");
    Platform::Desktop::SMenuRequest menu;
    menu.items = {MenuItem("Undo", 1), MenuItem("Redo", 2)};
    constexpr int kThreads = 4;
    constexpr int kRounds = 100;
    std::vector<std::future<int>> answered;
    // The async policy is needed: with the default one a task may be deferred until get() and
    // would then run on the test's own thread. The tasks use the responder and the menu by
    // reference, which is sound because both are declared before the futures, and the destructor
    // of such a future waits for its task.
    for (int thread = 0; thread < kThreads; ++thread)
        answered.push_back(std::async(std::launch::async, [&] {
            int answers = 0;
            for (int round = 0; round < kRounds; ++round) {
                Platform::Desktop::SMessageBoxRequest box;
                // Even rounds show an error box and odd ones a question, so each thread's 100
                // rounds hold 50 error boxes and the four threads together 200.
                box.type = MB_OKCANCEL | (round % 2 == 0 ? MB_ICONERROR : MB_ICONQUESTION);
                answers += responder.AnswerMessageBox(box).has_value() ? 1 : 0;
                answers += responder.AnswerMenu(menu).has_value() ? 1 : 0;
                Platform::Desktop::SFileDialogRequest open;
                open.filters = {{"Skin Files (*.xml)", "*.xml"}};
                answers += responder.AnswerFileDialog(open).has_value() ? 1 : 0;
            }
            return answers;
        }));
    // get() waits for each thread, so the totals below are read after the last request has been
    // answered.
    for (std::future<int>& thread : answered)
        EXPECT_EQ(thread.get(), 0) << "a request from another thread was answered with a choice";
    // Three requests in each of 4 * 100 rounds make 1200 answers; an update lost between two
    // threads would leave the total short.
    EXPECT_EQ(responder.Answers(), kThreads * kRounds * 3);
    EXPECT_EQ(responder.ErrorBoxes(), kThreads * kRounds / 2);
}

// The random user's input lands inside the window's client area, and a seed replays the same user.
TEST(RandomUserTest, ASeedReplaysTheSameGesturesInsideTheWindow) {
    // What one run of the user sent to the window: the messages in order of arrival as text, and
    // whether a press fell outside the client area.
    struct SReceived {
        std::vector<std::string> messages;
        bool outside = false;
    };
    // The window procedure is a plain function pointer, so its lambda cannot capture anything; a
    // static pointer is how it reaches the current run's record.
    static SReceived* received = nullptr;
    WNDCLASSA windowClass{};
    // Without this style the window would get a second ordinary press in place of
    // WM_LBUTTONDBLCLK.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // The range takes in the moves and the left, right and middle buttons. WM_MOUSEWHEEL comes
        // right after it and is asked for by name below. The lParam is recorded for the messages
        // of this range alone, where it holds client coordinates; a wheel message carries screen
        // coordinates there.
        const bool mouse = message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
        if (received != nullptr && (mouse || message == WM_KEYDOWN || message == WM_CHAR || message == WM_MOUSEWHEEL)) {
            received->messages.push_back(std::to_string(message) + ":" + std::to_string(wParam) +
                                         (mouse ? ":" + std::to_string(lParam) : ""));
            // The coordinates are signed 16-bit values: without the cast a position of -1 would
            // read as 65535.
            const int x = static_cast<short>(LOWORD(lParam));
            const int y = static_cast<short>(HIWORD(lParam));
            // The position is checked for presses and not for moves or releases, so a drag may
            // leave the window once it has begun inside.
            const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_LBUTTONDBLCLK;
            if (press && (x < 0 || y < 0 || x >= 200 || y >= 100))
                received->outside = true;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    };
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "RandomUserTestWindow";
    RegisterClassA(&windowClass);
    // Plays 60 gestures on a new window and returns what arrived. The input state is reset first,
    // so that a run does not start from the keys, buttons or pointer position the previous one
    // left. The pointer to the local record is cleared after the window is destroyed and before
    // the function returns, so no later message can write to a record that is gone.
    const auto run = [&](unsigned int seed) {
        SReceived record;
        received = &record;
        Platform::Desktop::ResetInput();
        // A popup without a border has a client area as large as the window, 200 by 100, the
        // bounds the procedure checks. Its place at (30, 40) makes screen and client coordinates
        // differ, so mixing them up would shift the presses.
        HWND window = CreateWindowExA(0, "RandomUserTestWindow", "User", WS_POPUP | WS_VISIBLE, 30, 40, 200, 100,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetFocus(window);
        SondrelHost::CRandom random(seed);
        // The callback handed to the user empties the message queue, which is how posted input
        // reaches the window procedure during the gestures.
        SondrelHost::CRandomUser user(window, random, [] { Platform::Desktop::PumpUntilIdle(); });
        for (int gesture = 0; gesture < 60; ++gesture)
            user.Act();
        user.LetGo();
        // The counts show that this seed covers drags, double clicks, wheel turns and key presses;
        // a change to how gestures are drawn may call for another seed or more gestures.
        EXPECT_EQ(user.Counts().Total() > 60, true);
        EXPECT_GT(user.Counts().drags, 0);
        EXPECT_GT(user.Counts().doubleClicks, 0);
        EXPECT_GT(user.Counts().wheelTurns, 0);
        EXPECT_GT(user.Counts().keyPresses, 0);
        DestroyWindow(window);
        received = nullptr;
        return record;
    };
    const SReceived first = run(3);
    const SReceived again = run(3);
    const SReceived other = run(4);
    EXPECT_FALSE(first.outside) << "a press outside the window's client area";
    EXPECT_NE(std::find_if(first.messages.begin(), first.messages.end(),
                           [](const std::string& message) {
                               return message.starts_with(std::to_string(WM_LBUTTONDBLCLK) + ":");
                           }),
              first.messages.end())
        << "no double click";
    // Keeps the comparison of the two equal runs from passing on empty or nearly empty records.
    EXPECT_GT(first.messages.size(), 100u);
    EXPECT_EQ(first.messages, again.messages);
    EXPECT_NE(first.messages, other.messages);
}

#ifdef SONDREL_TEST_MODULE

class EditorRigModuleTest : public HostTest::CHostFoldersTest {};

// Follows one parameter through the filter, the skin and its widget: all agree after a frame,
// disagree when the filter alone has changed, and agree again after the next frame. Closing the
// page then has to be reported as a missing skin and not as a match.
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
    // The skin takes over the filter's values in the tick of a frame, so one frame has to run
    // before the first comparison.
    SondrelHost::CEditorPage::RunFrame();
    SondrelHost::SSkinComparison skin = SondrelHost::CompareSkinParams(filter);
    EXPECT_EQ(skin.mismatch, "");
    // The thirteen are 1 + 9 + 2 + 1. The widgets have just a lower bound, as several of them may
    // show the same parameter.
    EXPECT_EQ(skin.params, 13) << "Bypass, the nine knobs, both resets and the stereo mode";
    EXPECT_GE(skin.widgets, 13);

    // Set by the host, not yet announced by the skin's proxy, whose tick comes with the next frame:
    // the knob shows a stale position.
    const DWORD attack = 3;
    // Takes whichever end of the range the parameter is not at, so that the value really changes;
    // setting the value it already has would leave no widget stale.
    const float value =
        filter.Get(attack) == filter.ranges[attack].max ? filter.ranges[attack].min : filter.ranges[attack].max;
    ASSERT_EQ(filter.params->SetParam(attack, value), S_OK);
    // No frame may run between setting the parameter and this comparison, or the widget would
    // catch up and there would be nothing to name.
    skin = SondrelHost::CompareSkinParams(filter);
    EXPECT_NE(skin.mismatch.find("a widget of the skin's \"dsp.input3\" shows position "), std::string::npos)
        << skin.mismatch;
    ASSERT_EQ(filter.params->SetParam(attack, filter.ranges[attack].neutral), S_OK);
    // This frame brings the tick that lets the widget follow, so the mismatch must be gone even
    // though the neutral value need not be the one the test began with.
    SondrelHost::CEditorPage::RunFrame();
    EXPECT_EQ(SondrelHost::CompareSkinParams(filter).mismatch, "");

    page.Close();
    EXPECT_EQ(SondrelHost::CompareSkinParams(filter).mismatch, "the editor shows no skin");
}

#endif // SONDREL_TEST_MODULE

} // namespace
