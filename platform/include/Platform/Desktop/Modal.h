// The modal responder: whatever a user would answer in a modal call (message boxes, the open and
// save dialogs, pop-up menus) comes from one responder per process, so that no test ever waits for
// a user. Every request is recorded with its fields and what came of it. Include
// "Platform/Desktop.h".
#pragma once

#include "Platform/Win32.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Platform::Desktop {

// --- Requests ------------------------------------------------------------------------------------
struct SMessageBoxRequest {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = 0;
    int result = 0;       // what the call returned
    bool refused = false; // the responder's answer was no button of the box
};

struct SFileDialogRequest {
    bool save = false;
    HWND owner = nullptr;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters; // (description, pattern)
    DWORD filterIndex = 0;
    std::string initialFile; // lpstrFile's content when called
    DWORD maxFile = 0;
    std::string initialDir;
    std::string defaultExtension;
    DWORD flags = 0;
    BOOL result = FALSE;
    DWORD error = 0;      // CommDlgExtendedError after the call
    std::string path;     // the path given back (after the default extension)
    bool refused = false; // the answer was refused as the dialog refuses it: the call acted as a cancel
    std::string refusal;  // why (OFN_FILEMUSTEXIST and a path that does not exist, a filter that is none)
};

struct SMenuItemSnapshot {
    std::string text;
    UINT id = 0;
    bool separator = false;
    bool checked = false;
    bool greyed = false;
    bool hasSubmenu = false;
    std::vector<SMenuItemSnapshot> submenu;
};

struct SMenuRequest {
    std::vector<SMenuItemSnapshot> items;
    POINT point{};
    UINT flags = 0;
    HWND window = nullptr;
    std::vector<UINT> chosen; // the path of positions of the chosen item; empty when dismissed
    bool refused = false;     // the answer was no item a user could click
    std::string refusal;      // why
};

// --- Answers -------------------------------------------------------------------------------------
struct SFileAnswer {
    std::string path;
    std::optional<DWORD> filterIndex;
};
// A menu answer: a path of positions ({0, 3}: item 3 of the submenu at position 0), a path of item
// texts, or a dismissal (an empty path of positions).
typedef std::variant<std::vector<UINT>, std::vector<std::string>> MenuAnswer;

// Answers modal requests; an empty optional is what Escape does (the default).
class IModalResponder {
public:
    virtual ~IModalResponder() = default;
    virtual std::optional<int> AnswerMessageBox(const SMessageBoxRequest& request) = 0;
    virtual std::optional<SFileAnswer> AnswerFileDialog(const SFileDialogRequest& request) = 0;
    virtual std::optional<MenuAnswer> AnswerMenu(const SMenuRequest& request) = 0;
};

// A responder with a queue of answers per kind; an empty queue gives the default. Each answer may
// come with a step run before it answers (pump the thread's messages, advance the clock...), as a
// real modal loop keeps timers and posted work running.
class CScriptedResponder : public IModalResponder {
public:
    typedef std::function<void()> Step;

    void QueueMessageBox(std::optional<int> answer, Step before = {});
    void QueueFileDialog(std::optional<SFileAnswer> answer, Step before = {});
    void QueueMenu(std::optional<MenuAnswer> answer, Step before = {});
    // Answers left in the queues.
    std::size_t Pending() const;

    std::optional<int> AnswerMessageBox(const SMessageBoxRequest& request) override;
    std::optional<SFileAnswer> AnswerFileDialog(const SFileDialogRequest& request) override;
    std::optional<MenuAnswer> AnswerMenu(const SMenuRequest& request) override;

private:
    template <class T> struct SQueued {
        std::optional<T> answer;
        Step before;
    };
    std::deque<SQueued<int>> m_messageBoxes;
    std::deque<SQueued<SFileAnswer>> m_fileDialogs;
    std::deque<SQueued<MenuAnswer>> m_menus;
};

// Installs the process's responder; null installs the default one, which answers every request as
// Escape does. Returns the one it replaces.
std::shared_ptr<IModalResponder> SetModalResponder(std::shared_ptr<IModalResponder> responder);

// The requests of this process so far, oldest first.
std::vector<SMessageBoxRequest> GetMessageBoxRequests();
std::vector<SFileDialogRequest> GetFileDialogRequests();
std::vector<SMenuRequest> GetMenuRequests();
void ClearModalRequests();

// --- Modal loops ---------------------------------------------------------------------------------
// Installs an idle hook on the calling thread that runs one step per wait (a click on a dialog's
// "Ok", a key press, a call); a step that queues nothing for the thread is followed at once by the
// next. When a wait finds no step left the process stops with a diagnostic naming the script,
// instead of hanging (so the script is for loops that wait on their own thread only). An empty list
// removes the script (and the idle hook).
void SetModalScript(std::string name, std::vector<std::function<void()>> steps);

} // namespace Platform::Desktop
