// A random user of an open editor for the robustness cases: presses, drags, wheel turns, double
// clicks and key presses injected at random points of the editor's window, and a modal responder
// that answers the editor's menus, message boxes and file dialogs with random valid choices and
// keeps a record of every answer. Both draw from the case's seeded generator, so a seed replays
// the same user.
#pragma once

#include "ValidationRig.h"

#include "Platform/Desktop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace SondrelHost {

// What the user did, as counts.
struct SUserCounts {
    std::int64_t presses = 0;      // clicks of the left or right button
    std::int64_t drags = 0;        // press, moves, release
    std::int64_t wheelTurns = 0;   // notches in either direction
    std::int64_t doubleClicks = 0; // two presses within the double-click time
    std::int64_t keyPresses = 0;   // keys and typed characters

    std::int64_t Total() const { return presses + drags + wheelTurns + doubleClicks + keyPresses; }
};

// Injects one random gesture at a time into the window `window` (its client area, on the
// desktop), runs the window's thread's messages after each step through `settle`, and counts
// them. Never Alt: a system key would close the host's window rather than use the editor.
class CRandomUser {
public:
    CRandomUser(HWND window, CRandom& random, std::function<void()> settle);

    // One gesture; the text tells what it was, for a failure message.
    std::string Act();
    // A right click at a client point: what opens the editor's menu outside its controls.
    void RightClick(POINT client);
    // Every button and key let go, as a user's hands come off.
    void LetGo();

    const SUserCounts& Counts() const { return m_counts; }

private:
    POINT RandomPoint();
    POINT ToScreen(POINT client) const;
    std::string Describe(const char* what, POINT client) const;

    HWND m_window;
    CRandom& m_random;
    std::function<void()> m_settle;
    SUserCounts m_counts;
};

// Answers modal requests with random valid choices: a button the box has (or Escape), an item a
// user could click in a menu and its submenus (or a dismissal), a file of the kind the dialog asks
// for among the known files (or a new file in `folder` for a save dialog, or a cancel). An item
// that opens a dialog of the editor's own (the settings) is answered by keys from another thread
// while the dialog's modal loop waits. Requests from another thread than the one that made the responder are answered
// as Escape does (the generator is that thread's only).
class CDialogCloser;

class CRandomResponder : public Platform::Desktop::IModalResponder {
public:
    CRandomResponder(CRandom& random, std::string folder);
    ~CRandomResponder() override;
    CRandomResponder(const CRandomResponder&) = delete;
    CRandomResponder& operator=(const CRandomResponder&) = delete;

    // Files an open dialog may be answered with (by their extension).
    void AddKnownFile(const std::string& path);
    // The next menu that has a top-level item `text` is answered with it when it can be clicked,
    // else dismissed (always dismissed without `click`); menus without it are dismissed meanwhile.
    void ChooseNextMenuItem(const std::string& text, bool click = true);
    // Whether the directed choice was answered, and whether its item could be clicked.
    std::optional<bool> TakeDirectedOutcome();
    // The next open dialog is answered with `path`.
    void ChooseNextFile(const std::string& path);
    // The text of the last message box, and the error boxes so far.
    const std::string& LastBoxText() const { return m_lastBoxText; }
    std::int64_t ErrorBoxes() const { return m_errorBoxes; }

    std::optional<int> AnswerMessageBox(const Platform::Desktop::SMessageBoxRequest& request) override;
    std::optional<Platform::Desktop::SFileAnswer>
    AnswerFileDialog(const Platform::Desktop::SFileDialogRequest& request) override;
    std::optional<Platform::Desktop::MenuAnswer> AnswerMenu(const Platform::Desktop::SMenuRequest& request) override;

    // One line per answer, oldest first ("menu: Factory Presets > Mono Sum", "message box
    // \"About ...\": 1", "open dialog \"Load Preset\": cancelled").
    const std::vector<std::string>& Record() const { return m_record; }
    std::int64_t Answers() const;

private:
    bool OnOwnThread() const;
    // Both called with `m_mutex` held.
    void Note(std::string line);
    void AddKnownFileLocked(const std::string& path);

    // Guards what the answers write: requests may come from other threads.
    mutable std::mutex m_mutex;
    CRandom& m_random;
    std::string m_folder;
    std::vector<std::string> m_files;
    std::optional<std::string> m_directed;
    bool m_directedClick = true;
    std::optional<bool> m_directedOutcome;
    std::optional<std::string> m_directedFile;
    std::string m_lastBoxText;
    std::int64_t m_errorBoxes = 0;
    std::vector<std::string> m_record;
    DWORD m_thread;
    int m_savedFiles = 0;
    std::unique_ptr<CDialogCloser> m_closer; // while a settings dialog may show
};

} // namespace SondrelHost
