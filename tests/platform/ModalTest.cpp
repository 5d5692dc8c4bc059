// Tests of the modal calls and their responder: message boxes, pop-up menus, the open and save
// dialogs, the capture a modal call takes, the libraries that offer the dialogs by name, and the
// scripted modal loops of the idle hook.
#include "Support/TemporaryFolder.h"
#include "WindowTestSupport.h"

#include <cstring>

using namespace PlatformTest;
namespace Desktop = Platform::Desktop;

namespace {

// The responder, the script, the recorded requests and the input state live outside the fixture
// and outlast a test. They are therefore reset on both sides: before, against leftovers of other
// tests, and after, so that nothing here leaks onwards.
class Modal : public CMessageTest {
protected:
    Modal() {
        // Members are initialised before this body runs, so the responder already exists when it
        // is installed.
        Desktop::SetModalResponder(responder);
        Desktop::ClearModalRequests();
        Desktop::ResetInput();
    }
    ~Modal() override {
        // Uninstalls the responder, so that answers still queued in it cannot reach a later test.
        Desktop::SetModalResponder(nullptr);
        Desktop::SetModalScript("", {});
        Desktop::ClearModalRequests();
        Desktop::ResetInput();
    }

    // Shared with the desktop, which asks it for answers, while the tests queue those answers
    // through this pointer. A test that replaces it must also install the new one.
    std::shared_ptr<Desktop::CScriptedResponder> responder = std::make_shared<Desktop::CScriptedResponder>();
};

TEST_F(Modal, MessageBoxesAreRecordedAndAnsweredAsEscapeByDefault) {
    HWND owner = TopLevel();
    // With nothing queued, a box that has a Cancel button answers IDCANCEL. A lone OK button
    // answers IDOK, and Yes/No, which has no Cancel, answers IDNO.
    struct SCase {
        UINT type;
        int expected;
    } cases[] = {
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONWARNING, IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONINFORMATION, IDCANCEL},
        {MB_YESNO, IDNO},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(MessageBoxA(owner, "text", "Skin Parsing Error", test.type), test.expected) << test.type;
    const std::vector<Desktop::SMessageBoxRequest> requests = Desktop::GetMessageBoxRequests();
    ASSERT_EQ(requests.size(), std::size(cases));
    EXPECT_EQ(requests[0].owner, owner);
    EXPECT_EQ(requests[0].text, "text");
    EXPECT_EQ(requests[0].caption, "Skin Parsing Error");
    EXPECT_EQ(requests[0].type, MB_OK | MB_ICONERROR);
    // A null text and caption are accepted, and the caption is recorded as the default title.
    MessageBoxA(nullptr, nullptr, nullptr, MB_OK);
    EXPECT_EQ(Desktop::GetMessageBoxRequests().back().caption, "Error");
}

TEST_F(Modal, AScriptedAnswerThatIsNoButtonOfTheBoxIsRefused) {
    // Answers are used up in the order they were queued, one for each box.
    responder->QueueMessageBox(IDYES);
    responder->QueueMessageBox(IDRETRY); // no such button
    EXPECT_EQ(MessageBoxA(nullptr, "Save?", "Question", MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "Save?", "Question", MB_YESNOCANCEL), IDCANCEL);
    const std::vector<Desktop::SMessageBoxRequest> requests = Desktop::GetMessageBoxRequests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_FALSE(requests[0].refused);
    // The result alone would look like a user pressing Cancel. The refused flag is what tells a
    // wrong script from a real cancel.
    EXPECT_TRUE(requests[1].refused);
    EXPECT_EQ(requests[1].result, IDCANCEL);
}

TEST_F(Modal, AMenuOpenedDuringAPressTakesTheCapture) {
    HWND window = TopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 7, "Item");
    // Starts as true, so the check also fails if the callback below never runs.
    bool capturedDuringAnswer = true;
    // The callback runs while the menu waits for its answer, which is the moment at which the
    // window must already have lost the capture.
    responder->QueueMenu(Desktop::MenuAnswer(std::vector<UINT>{0}),
                         [&] { capturedDuringAnswer = GetCapture() != nullptr; });
    hook = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_LBUTTONDOWN) {
            // The window takes the capture first, as a control does on a press, so that the menu
            // has something to take away.
            SetCapture(window);
            TrackPopupMenu(menu, TPM_LEFTALIGN, 150, 150, 0, window, nullptr);
            return 0;
        }
        return std::nullopt;
    };
    Desktop::PressButton(Desktop::EButton::Left, POINT{150, 150});
    DispatchAll();
    EXPECT_FALSE(capturedDuringAnswer);
    EXPECT_EQ(GetCapture(), nullptr);
    // The loss of the capture is delivered while the menu opens. The command is posted and so
    // arrives later, after the answer.
    EXPECT_EQ(Recorded({WM_CAPTURECHANGED, WM_COMMAND}),
              (std::vector<SMessage>{{window, WM_CAPTURECHANGED}, {window, WM_COMMAND}}));
    DestroyMenu(menu);
}

TEST_F(Modal, MenuAnswersPostTheCommandOrNothingOrAreRefused) {
    HWND window = TopLevel();
    HMENU menu = CreatePopupMenu();
    HMENU submenu = CreatePopupMenu();
    // Separators count as positions: "Three" is at position 3 of this submenu, although it is only
    // the third item that can be chosen.
    AppendMenuA(submenu, MF_STRING, 200, "Zero");
    AppendMenuA(submenu, MF_STRING | MF_CHECKED, 201, "One");
    AppendMenuA(submenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(submenu, MF_STRING, 203, "Three");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), "Sub");
    AppendMenuA(menu, MF_STRING, 101, "Plain");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 103, "Greyed");
    // An answer is a path of positions or texts, one step per menu level: {0, 3} opens "Sub" and
    // takes "Three". WM_COMMAND carries the item's identifier in wParam. WM_MENUCOMMAND carries
    // its position, and in lParam the menu that directly holds it, here the submenu, even though
    // the style is set on the outer menu alone.
    struct SCase {
        const char* what;
        bool byPosition; // MNS_NOTIFYBYPOS on the menu
        std::optional<Desktop::MenuAnswer> answer;
        UINT message; // 0: nothing posted
        WPARAM wParam;
        LPARAM lParam;
        bool refused;
    } cases[] = {
        {"an item", false, Desktop::MenuAnswer(std::vector<UINT>{1}), WM_COMMAND, 101, 0, false},
        {"an item by position", true, Desktop::MenuAnswer(std::vector<UINT>{1}), WM_MENUCOMMAND, 1,
         reinterpret_cast<LPARAM>(menu), false},
        {"an item inside a submenu", true, Desktop::MenuAnswer(std::vector<UINT>{0, 3}), WM_MENUCOMMAND, 3,
         reinterpret_cast<LPARAM>(submenu), false},
        {"an item inside a submenu by text", false, Desktop::MenuAnswer(std::vector<std::string>{"Sub", "One"}),
         WM_COMMAND, 201, 0, false},
        {"a separator", false, Desktop::MenuAnswer(std::vector<UINT>{2}), 0, 0, 0, true},
        {"a greyed item", false, Desktop::MenuAnswer(std::vector<UINT>{3}), 0, 0, 0, true},
        {"a path through a plain item", false, Desktop::MenuAnswer(std::vector<UINT>{1, 0}), 0, 0, 0, true},
        {"a submenu's own item", false, Desktop::MenuAnswer(std::vector<UINT>{0}), 0, 0, 0, true},
        {"no such item", false, Desktop::MenuAnswer(std::vector<UINT>{9}), 0, 0, 0, true},
        {"a dismissal", false, std::nullopt, 0, 0, 0, false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.what);
        // The menu is shared by the cases, so the style is written each time, including the 0 that
        // removes it again.
        MENUINFO info{sizeof info, MIM_STYLE, test.byPosition ? MNS_NOTIFYBYPOS : 0, 0, nullptr, 0, 0};
        ASSERT_TRUE(SetMenuInfo(menu, &info));
        responder->QueueMenu(test.answer);
        // Forgets the previous case, so that exactly one request is expected below.
        Desktop::ClearModalRequests();
        // The call succeeds for refused and dismissed menus too. What was chosen shows only in the
        // message posted afterwards.
        EXPECT_NE(TrackPopupMenu(menu, TPM_RIGHTBUTTON, 10, 20, 0, window, nullptr), FALSE);
        std::vector<MSG> posted = Drain();
        // Painting the window may add messages that have nothing to do with the menu, so they are
        // left out of the count.
        std::erase_if(posted, [](const MSG& message) { return message.message == WM_PAINT; });
        if (test.message == 0) {
            EXPECT_TRUE(posted.empty());
        } else {
            ASSERT_EQ(posted.size(), 1U);
            EXPECT_EQ(posted[0].hwnd, window);
            EXPECT_EQ(posted[0].message, test.message);
            EXPECT_EQ(posted[0].wParam, test.wParam);
            EXPECT_EQ(posted[0].lParam, test.lParam);
        }
        // The request keeps a picture of the whole menu, nested items and their states included,
        // and it is the same whether the answer was accepted or refused.
        const std::vector<Desktop::SMenuRequest> requests = Desktop::GetMenuRequests();
        ASSERT_EQ(requests.size(), 1U);
        EXPECT_EQ(requests[0].refused, test.refused) << requests[0].refusal;
        EXPECT_EQ(requests[0].window, window);
        EXPECT_EQ(requests[0].point.x, 10);
        ASSERT_EQ(requests[0].items.size(), 4U);
        EXPECT_TRUE(requests[0].items[0].hasSubmenu);
        ASSERT_EQ(requests[0].items[0].submenu.size(), 4U);
        EXPECT_TRUE(requests[0].items[0].submenu[1].checked);
        EXPECT_TRUE(requests[0].items[0].submenu[2].separator);
        EXPECT_TRUE(requests[0].items[3].greyed);
    }
    // The submenu needs no call of its own, because it is still attached and goes with its parent.
    DestroyMenu(menu);
    EXPECT_FALSE(IsMenu(submenu)) << "DestroyMenu destroys the submenus still attached";
}

TEST_F(Modal, MenuRecordsKeepTheirItemsAndRefuseWrongSizes) {
    HMENU menu = CreatePopupMenu();
    HMENU submenu = CreatePopupMenu();
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STRING | MIIM_ID | MIIM_DATA | MIIM_SUBMENU | MIIM_STATE;
    char text[] = "Settings";
    item.dwTypeData = text;
    item.wID = 42;
    // Uses the upper 32 bits as well, so storing the value in a narrower field would be noticed.
    item.dwItemData = 0x1122334455667788ULL;
    item.hSubMenu = submenu;
    item.fState = MFS_CHECKED;
    ASSERT_TRUE(InsertMenuItemA(menu, 0, TRUE, &item));
    text[0] = 'X'; // the text was copied
    MENUITEMINFOA read{};
    read.cbSize = sizeof read;
    read.fMask = MIIM_STRING | MIIM_ID | MIIM_DATA | MIIM_SUBMENU | MIIM_STATE;
    // The filler shows exactly which bytes are written: with a length of 4, "Settings" becomes
    // three letters and a terminator, and the fifth byte stays as it was.
    char buffer[5] = {'#', '#', '#', '#', '#'};
    read.dwTypeData = buffer;
    read.cch = 4;
    ASSERT_TRUE(GetMenuItemInfoA(menu, 0, TRUE, &read));
    EXPECT_STREQ(buffer, "Set") << "cch - 1 characters and the terminator";
    EXPECT_EQ(buffer[4], '#') << "nothing past the length given";
    EXPECT_EQ(read.wID, 42U);
    EXPECT_EQ(read.dwItemData, 0x1122334455667788ULL);
    EXPECT_EQ(read.hSubMenu, submenu);
    EXPECT_EQ(read.fState, MFS_CHECKED);
    // The size member has to match the record. Any other value makes the call fail, for reading,
    // for inserting and, below, for the menu's own record.
    read.cbSize = 48;
    EXPECT_FALSE(GetMenuItemInfoA(menu, 0, TRUE, &read));
    item.cbSize = 48;
    EXPECT_FALSE(InsertMenuItemA(menu, 0, TRUE, &item));
    MENUINFO info{sizeof info - 4, MIM_STYLE, MNS_NOTIFYBYPOS, 0, nullptr, 0, 0};
    EXPECT_FALSE(SetMenuInfo(menu, &info));
    // Removing the item detaches the submenu without destroying it. From here on the submenu has
    // no parent to go down with and must be destroyed separately.
    ASSERT_TRUE(RemoveMenu(menu, 0, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    EXPECT_TRUE(IsMenu(submenu)) << "RemoveMenu keeps the submenu";
    DestroyMenu(menu);
    EXPECT_TRUE(IsMenu(submenu));
    EXPECT_TRUE(DestroyMenu(submenu));
    EXPECT_FALSE(DestroyMenu(submenu));
    // -1 marks the failure, as 0 is the valid count of an empty menu.
    EXPECT_EQ(GetMenuItemCount(submenu), -1) << "a destroyed menu's handle fails";
}

// An OPENFILENAMEA over a caller's buffer.
struct SFileDialogFixture {
    char file[64] = "initial.txt";
    // Kept short on purpose of the title check: seven characters and the terminator fit.
    char title[8] = {};
    OPENFILENAMEA dialog{};
    explicit SFileDialogFixture(DWORD flags = 0) {
        dialog.lStructSize = sizeof dialog;
        // Pairs of name and pattern, each ended by a null. The list ends at an empty string, which
        // the literal's own terminator supplies after the last written null.
        dialog.lpstrFilter = "Presets\0*.preset\0All files\0*.*\0";
        dialog.nFilterIndex = 1;
        // The record points into this same object, so a copy of the fixture would still write to
        // the buffers of the original.
        dialog.lpstrFile = file;
        dialog.nMaxFile = sizeof file;
        dialog.lpstrFileTitle = title;
        dialog.nMaxFileTitle = sizeof title;
        dialog.lpstrTitle = "Load preset";
        dialog.lpstrInitialDir = "/presets";
        dialog.lpstrDefExt = "preset";
        dialog.Flags = flags;
    }
};

TEST_F(Modal, FileDialogsRecordTheirRequestAndWriteTheAnswer) {
    HWND owner = TopLevel();
    SFileDialogFixture save;
    save.dialog.hwndOwner = owner;
    // The answer names no extension and picks the second filter; filter numbers start at 1.
    responder->QueueFileDialog(Desktop::SFileAnswer{"/home/user/My sound", 2});
    ASSERT_TRUE(GetSaveFileNameA(&save.dialog));
    EXPECT_STREQ(save.file, "/home/user/My sound.preset") << "the default extension appended";
    EXPECT_STREQ(save.title, "My soun") << "the title cut to its buffer";
    // "/home/user/" has 11 characters, so the name starts at 11. "My sound" takes 8 more, which
    // puts the dot at 19 and the extension at 20.
    EXPECT_EQ(save.dialog.nFileOffset, 11);
    EXPECT_EQ(save.dialog.nFileExtension, 20);
    EXPECT_EQ(save.dialog.nFilterIndex, 2U);
    const Desktop::SFileDialogRequest request = Desktop::GetFileDialogRequests().back();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.owner, owner);
    EXPECT_EQ(request.title, "Load preset");
    using Filters = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(request.filters, (Filters{{"Presets", "*.preset"}, {"All files", "*.*"}}));
    // The name offered at the start is recorded, although the answer has since overwritten the
    // buffer it came from.
    EXPECT_EQ(request.initialFile, "initial.txt");
    EXPECT_EQ(request.maxFile, 64U);
    EXPECT_EQ(request.initialDir, "/presets");
    EXPECT_EQ(request.defaultExtension, "preset");
    EXPECT_EQ(request.result, TRUE);
    // A cancel (the default): FALSE and no extended error.
    SFileDialogFixture open;
    EXPECT_FALSE(GetOpenFileNameA(&open.dialog));
    // A cancel and a failure both return FALSE; the zero here is what tells the cancel apart.
    EXPECT_EQ(CommDlgExtendedError(), 0U);
    EXPECT_STREQ(open.file, "initial.txt");
}

TEST_F(Modal, FileDialogsRefuseWhatTheRealDialogRefuses) {
    OrvikTest::CTemporaryFolder folder;
    const std::string existing = folder.File("there.preset");
    // Creates an empty file, because OFN_FILEMUSTEXIST is checked against the disk.
    std::fclose(std::fopen(existing.c_str(), "wb"));
    // Two kinds of failure are kept apart. A bad record or a buffer too small gives an error code,
    // whereas an answer the dialog would not accept sets refused and looks like a cancel to the
    // caller. The long path has 70 + 7 = 77 characters for a buffer of 64.
    struct SCase {
        const char* what;
        DWORD structSize;
        DWORD flags;
        std::string path;
        BOOL result;
        DWORD error;
        bool refused;
    } cases[] = {
        {"the older size", 136, OFN_FILEMUSTEXIST, existing, TRUE, 0, false},
        {"a wrong size", 100, 0, existing, FALSE, CDERR_STRUCTSIZE, false},
        {"a file that must exist and does not", 152, OFN_FILEMUSTEXIST, folder.File("missing"), FALSE, 0, true},
        {"a path longer than the buffer", 152, 0, std::string(70, 'a') + ".preset", FALSE, FNERR_BUFFERTOOSMALL, false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.what);
        SFileDialogFixture dialog(test.flags);
        dialog.dialog.lStructSize = test.structSize;
        responder->QueueFileDialog(Desktop::SFileAnswer{test.path, std::nullopt});
        Desktop::ClearModalRequests();
        EXPECT_EQ(GetOpenFileNameA(&dialog.dialog), test.result);
        EXPECT_EQ(CommDlgExtendedError(), test.error);
        if (test.result == FALSE) {
            EXPECT_STREQ(dialog.file, "initial.txt") << "never a cut path";
        }
        if (test.error == CDERR_STRUCTSIZE) {
            // The call fails on the size before it asks for an answer, so no request is recorded.
            EXPECT_TRUE(Desktop::GetFileDialogRequests().empty());
            // The queued answer was not used and would be given to the next case. A fresh
            // responder, stored in the fixture and installed in one step, drops it.
            Desktop::SetModalResponder(responder = std::make_shared<Desktop::CScriptedResponder>());
            continue;
        }
        ASSERT_EQ(Desktop::GetFileDialogRequests().size(), 1U);
        EXPECT_EQ(Desktop::GetFileDialogRequests()[0].refused, test.refused);
    }
}

TEST_F(Modal, TheDialogLibraryGivesTheStandInsByName) {
    // Case and the ".DLL" ending do not matter: both spellings give the same handle.
    HMODULE library = LoadLibraryA("COMDLG32.DLL");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(LoadLibraryA("comdlg32"), library);
    // Looking the function up by name must give the same address as the function that a direct
    // call uses.
    EXPECT_EQ(GetProcAddress(library, "GetOpenFileNameA"),
              reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&GetOpenFileNameA)));
    EXPECT_EQ(GetProcAddress(library, "NoSuchFunction"), nullptr);
    char path[256];
    EXPECT_EQ(GetModuleFileNameA(library, path, sizeof path), 0U) << "no mapped module";
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_EQ(LoadLibraryA("user99.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

// A modal loop as the toolkit runs one: until the "Ok" child is clicked.
void RunOkLoop(HWND ok, bool& done) {
    MSG message;
    // The flag is tested first, so the loop does not wait for another message once the click has
    // been seen. Comparing with 0 ends it on WM_QUIT and on the error answer -1.
    while (!done && GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
        // Tested after the dispatch, so the child has already handled the button release when the
        // loop ends.
        done = done || (message.hwnd == ok && message.message == WM_LBUTTONUP);
    }
}

TEST_F(Modal, AModalLoopEndsByAScriptedStep) {
    HWND dialog = TopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 300, 200});
    HWND ok = CreateWindowExA(0, RecordingClass, "Ok", WS_CHILD | WS_VISIBLE, 120, 60, 60, 25, dialog, nullptr, nullptr,
                              nullptr);
    int ticks = 0;
    // The steps run one at a time, when the loop has nothing left to retrieve. The first only
    // counts and posts nothing, so the second must follow, and its click is what ends the loop.
    Desktop::SetModalScript("settings dialog", {[&] { ++ticks; }, [&] { Desktop::Click(ok); }});
    PostMessageA(dialog, WM_USER, 0, 0);
    bool done = false;
    RunOkLoop(ok, done);
    EXPECT_TRUE(done);
    EXPECT_EQ(ticks, 1);
}

using ModalDeathTest = Modal;

TEST_F(ModalDeathTest, AModalLoopWithNoStepLeftStopsWithTheDiagnostic) {
    // This style starts the test program again for the child process and runs this test there, so
    // the child does not inherit the state of other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The single step does nothing, so the next wait finds the script used up while the loop is
    // still running. The process must then stop and name the script, where it would otherwise wait
    // forever.
    EXPECT_DEATH(
        {
            HWND dialog = TopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 300, 200});
            Desktop::SetModalScript("settings dialog", {[] {}});
            bool done = false;
            RunOkLoop(dialog, done);
        },
        "modal script \"settings dialog\" has no step left");
}

} // namespace
