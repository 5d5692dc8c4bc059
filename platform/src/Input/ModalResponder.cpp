// The modal responder: the scripted responder, the process's current one, the records of the
// requests, message boxes, and the scripted modal loops of the idle hook.
#include "ModalResponder.h"

#include "Windows/MessageQueue.h"

#include <array>
#include <mutex>

using namespace Platform::Internal;
namespace Desktop = Platform::Desktop;

namespace {

// The state shared by all threads that ask modal questions. The one mutex guards the responder
// pointer and the three lists, which grow in the order requests are recorded until
// ClearModalRequests empties them.
struct SModalState {
    std::mutex mutex;
    // Null until the first question or SetModalResponder; CurrentResponder fills it in.
    std::shared_ptr<Desktop::IModalResponder> responder;
    std::vector<Desktop::SMessageBoxRequest> messageBoxes;
    std::vector<Desktop::SFileDialogRequest> fileDialogs;
    std::vector<Desktop::SMenuRequest> menus;
};

SModalState& ModalState() {
    static auto* state = new SModalState; // never destroyed: a thread may still ask while the process exits
    return *state;
}

// The parameter is a reference on purpose: the caller passes the shared list unread, and the copy
// is made in the return statement while the lock is still held.
template <class T> std::vector<T> CopyOf(const std::vector<T>& records) {
    std::lock_guard<std::mutex> lock(ModalState().mutex);
    return records;
}

// Takes the front answer of a queue (running its step first); none when the queue is empty.
template <class T, class Queue> std::optional<std::optional<T>> TakeFront(Queue& queue) {
    // The outer optional says whether anything was queued, the inner one is the queued answer,
    // which may itself be none.
    if (queue.empty())
        return std::nullopt;
    auto front = std::move(queue.front());
    // Taken off the queue before its step runs, so a step that raises another box gets the next
    // answer, and a step may queue more.
    queue.pop_front();
    if (front.before)
        front.before();
    return std::optional<std::optional<T>>(std::move(front.answer));
}

// The buttons of a message box type (none for a type that has no such buttons).
std::vector<int> ButtonsOf(UINT type) {
    // The index is the MB_ type value, from MB_OK (0) to MB_RETRYCANCEL (5), so the order of the
    // rows matters.
    static const std::array<std::vector<int>, 6> buttons{{
        {IDOK},
        {IDOK, IDCANCEL},
        {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO},
        {IDRETRY, IDCANCEL},
    }};
    // The mask drops icon and option flags: MB_YESNO | MB_ICONQUESTION is 0x24, which leaves 4,
    // Yes and No.
    const UINT kind = type & MB_TYPEMASK;
    return kind < buttons.size() ? buttons[kind] : std::vector<int>{};
}

// What Escape gives: Cancel where there is one, OK for a box with only OK, the last button otherwise.
int DefaultButton(const std::vector<int>& buttons) {
    if (std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end())
        return IDCANCEL;
    // The list must not be empty; MessageBoxA returns before this for a type without buttons.
    // Abort, Retry, Ignore gives Ignore.
    return buttons.back();
}

} // namespace

namespace Platform::Internal {

std::shared_ptr<Desktop::IModalResponder> CurrentResponder() {
    SModalState& state = ModalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.responder == nullptr)
        state.responder = std::make_shared<Desktop::CScriptedResponder>();
    // Returns a shared pointer and not a reference, so the responder outlives its answer even if a
    // step installs another one meanwhile.
    return state.responder;
}

// Releases the calling thread's mouse capture before a modal question. The capture is read under
// the window lock, and MoveCapture is called after that lock is released.
void EnterModal() {
    bool captured;
    {
        auto lock = LockWindows();
        captured = ThreadWindowsLocked(GetCurrentThreadId()).capture != nullptr;
    }
    if (captured)
        MoveCapture(GetCurrentThreadId(), nullptr);
}

void RecordRequest(const Desktop::SMessageBoxRequest& request) {
    std::lock_guard<std::mutex> lock(ModalState().mutex);
    ModalState().messageBoxes.push_back(request);
}

void RecordRequest(const Desktop::SFileDialogRequest& request) {
    std::lock_guard<std::mutex> lock(ModalState().mutex);
    ModalState().fileDialogs.push_back(request);
}

void RecordRequest(const Desktop::SMenuRequest& request) {
    std::lock_guard<std::mutex> lock(ModalState().mutex);
    ModalState().menus.push_back(request);
}

} // namespace Platform::Internal

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    Desktop::SMessageBoxRequest request;
    request.owner = owner;
    request.text = text != nullptr ? text : "";
    // A null caption shows as "Error", as on Windows; an empty caption stays empty.
    request.caption = caption != nullptr ? caption : "Error";
    request.type = type;
    const std::vector<int> buttons = ButtonsOf(type);
    if (buttons.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        // The failed call is recorded too, with no responder asked.
        RecordRequest(request);
        return 0;
    }
    EnterModal();
    const std::optional<int> answer = CurrentResponder()->AnswerMessageBox(request);
    // The default stands unless the answer names a button the box has. IDYES for an OK and Cancel
    // box returns IDCANCEL and marks the request refused.
    request.result = DefaultButton(buttons);
    if (answer) {
        if (std::find(buttons.begin(), buttons.end(), *answer) != buttons.end())
            request.result = *answer;
        else
            request.refused = true;
    }
    // Recorded after the answer, so a box raised by the answer's step comes earlier in the list
    // than this one.
    RecordRequest(request);
    return request.result;
}

namespace Platform::Desktop {

void CScriptedResponder::QueueMessageBox(std::optional<int> answer, Step before) {
    // An answer of none is a real entry: it uses up one question and gives the default button.
    m_messageBoxes.push_back({answer, std::move(before)});
}

void CScriptedResponder::QueueFileDialog(std::optional<SFileAnswer> answer, Step before) {
    m_fileDialogs.push_back({std::move(answer), std::move(before)});
}

void CScriptedResponder::QueueMenu(std::optional<MenuAnswer> answer, Step before) {
    m_menus.push_back({std::move(answer), std::move(before)});
}

std::size_t CScriptedResponder::Pending() const {
    return m_messageBoxes.size() + m_fileDialogs.size() + m_menus.size();
}

std::optional<int> CScriptedResponder::AnswerMessageBox(const SMessageBoxRequest&) {
    // value_or merges the two levels: an empty queue and a queued none both come out as no answer.
    return TakeFront<int>(m_messageBoxes).value_or(std::nullopt);
}

std::optional<SFileAnswer> CScriptedResponder::AnswerFileDialog(const SFileDialogRequest&) {
    return TakeFront<SFileAnswer>(m_fileDialogs).value_or(std::nullopt);
}

std::optional<MenuAnswer> CScriptedResponder::AnswerMenu(const SMenuRequest&) {
    return TakeFront<MenuAnswer>(m_menus).value_or(std::nullopt);
}

std::shared_ptr<IModalResponder> SetModalResponder(std::shared_ptr<IModalResponder> responder) {
    SModalState& state = ModalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::shared_ptr<IModalResponder> previous = std::move(state.responder);
    // Null installs a fresh scripted responder with empty queues. The returned previous one is
    // null if none had been set or needed yet.
    state.responder = responder != nullptr ? std::move(responder) : std::make_shared<CScriptedResponder>();
    return previous;
}

std::vector<SMessageBoxRequest> GetMessageBoxRequests() { return CopyOf(ModalState().messageBoxes); }

std::vector<SFileDialogRequest> GetFileDialogRequests() { return CopyOf(ModalState().fileDialogs); }

std::vector<SMenuRequest> GetMenuRequests() { return CopyOf(ModalState().menus); }

void ClearModalRequests() {
    SModalState& state = ModalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Only the records go; the responder and the answers queued in it stay.
    state.messageBoxes.clear();
    state.fileDialogs.clear();
    state.menus.clear();
}

void SetModalScript(std::string name, std::vector<std::function<void()>> steps) {
    if (steps.empty()) {
        SetIdleHook(nullptr);
        return;
    }
    // Held by shared pointer because std::function may copy the hook; all copies then use up the
    // same list of steps.
    auto left = std::make_shared<std::deque<std::function<void()>>>(steps.begin(), steps.end());
    // A step that queues nothing (a call) leaves nothing to wait for: the next step follows at once.
    SetIdleHook([name = std::move(name), left] {
        MSG waiting;
        do {
            // Tested before each step, so a script that runs out while the thread still waits
            // stops with a message instead of hanging.
            if (left->empty())
                StopWithDiagnostic("the modal script \"" + name + "\" has no step left and thread " +
                                   std::to_string(GetCurrentThreadId()) + " waits for a message that nothing sends");
            // Moved out and removed before it runs: a step that itself waits for messages enters
            // the hook again and must go on with the next step.
            std::function<void()> step = std::move(left->front());
            left->pop_front();
            step();
        } while (PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE) == FALSE);
    });
}

} // namespace Platform::Desktop
