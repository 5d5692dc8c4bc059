// The toolkit's thread invokers.
#include "Orvik/GUI/WindowThreadInvoker.h"

#include "Orvik/Core/AutoLock.h"
#include "Orvik/GUI/WindowClassManager.h"

#include <memory>
#include <optional>
#include <string>

namespace Orvik::GUI {

// One per invocation. `ran` points at the waiting caller's result for synchronous calls.
struct CWin32ThreadInvokerBase::SPendingRecord {
    std::int32_t marker = kInvokeMarker;
    Core::TOwnership<Core::ICommand> command;
    bool* ran = nullptr;

    SPendingRecord(Core::ICommand* job, bool takeOwnership, bool* ranFlag)
        : command(job, takeOwnership ? Core::TOwnership<Core::ICommand>::kOwned
                                     : Core::TOwnership<Core::ICommand>::kNotOwned),
          ran(ranFlag) {}
};

namespace {

// A job for no live window: an offered command is deleted unrun.
bool RefuseJob(Core::ICommand* command, bool takeOwnership) {
    if (takeOwnership)
        delete command;
    return false;
}

} // namespace

CWin32ThreadInvokerBase::~CWin32ThreadInvokerBase() { ClearPending(); }

void CWin32ThreadInvokerBase::SetTargetWindow(HWND window) {
    if (window != nullptr)
        m_targetThread.store(GetWindowThreadProcessId(window, nullptr));
    m_targetWindow.store(window);
}

CWin32ThreadInvokerBase::SPendingRecord* CWin32ThreadInvokerBase::AddPendingRecord(Core::ICommand* command,
                                                                                   bool takeOwnership, bool* ran) {
    auto* record = new SPendingRecord(command, takeOwnership, ran);
    Core::CAutoLock setLock(&m_setLock);
    m_pending.insert(record);
    return record;
}

bool CWin32ThreadInvokerBase::TakePendingRecord(SPendingRecord* record) {
    Core::CAutoLock setLock(&m_setLock);
    return m_pending.erase(record) != 0;
}

bool CWin32ThreadInvokerBase::InvokeSync(Core::ICommand* command, bool takeOwnership) {
    HWND target = GetTargetWindow();
    if (!IsWindow(target))
        return RefuseJob(command, takeOwnership);
    bool ran = false;
    SPendingRecord* record = AddPendingRecord(command, takeOwnership, &ran);
    // Whatever SendMessageA answers, the record ran only when the handler said so. Once it has
    // returned no thread handles the message any more, so a record still pending is ours to delete.
    SendMessageA(target, kInvokeMessage, reinterpret_cast<WPARAM>(record), kInvokeMarker);
    if (!ran && TakePendingRecord(record))
        delete record;
    return ran;
}

bool CWin32ThreadInvokerBase::InvokeAsync(Core::ICommand* command, bool takeOwnership) {
    HWND target = GetTargetWindow();
    if (!IsWindow(target))
        return RefuseJob(command, takeOwnership);
    SPendingRecord* record = AddPendingRecord(command, takeOwnership, nullptr);
    return PostMessageA(target, kInvokeMessage, reinterpret_cast<WPARAM>(record), kInvokeMarker) != FALSE;
}

bool CWin32ThreadInvokerBase::HandleInvokeMessage(WPARAM recordAddress, LPARAM marker) {
    if (marker != kInvokeMarker || recordAddress == 0)
        return false;
    Core::CAutoLock executionLock(&m_executionLock);
    // The address is only compared until it is found pending: a discarded record is never read.
    auto* record = reinterpret_cast<SPendingRecord*>(recordAddress);
    if (TakePendingRecord(record)) {
        std::unique_ptr<SPendingRecord> job(record);
        if (Core::ICommand* command = job->command.GetObject())
            command->Execute();
        if (job->ran != nullptr)
            *job->ran = true;
    }
    return true;
}

void CWin32ThreadInvokerBase::ClearPending() {
    // Commands run only on the target window's thread, so there no command runs beside this one
    // (one that clears runs it itself) and the execution lock is not taken: a window clears its jobs
    // while it is destroyed, when its owner may hold a lock that its commands take, and taking the
    // execution lock there would order that lock and this one both ways. Any other thread waits for
    // a running command.
    std::optional<Core::CAutoLock> executionLock;
    if (m_targetThread.load() != GetCurrentThreadId())
        executionLock.emplace(&m_executionLock);
    std::set<SPendingRecord*> discarded;
    {
        Core::CAutoLock setLock(&m_setLock);
        discarded.swap(m_pending);
    }
    // Deleted outside the set lock: an owned command's destructor may invoke again.
    for (SPendingRecord* record : discarded)
        delete record;
}

CWin32ThreadInvoker::CWin32ThreadInvoker(HWND owner) {
    if (owner == nullptr)
        return;
    const std::string className = MakeWindowClassName(kThreadInvokerWindowClassSuffix);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &CWin32ThreadInvoker::ThreadInvokerWindowProc;
    windowClass.hInstance = GetModuleInstance();
    windowClass.lpszClassName = className.c_str();
    RegisterWindowClass(windowClass); // a class of that name registered earlier serves as well
    m_hiddenWindow = CreateWindowExA(0, className.c_str(), "", WS_DISABLED, 0, 0, 0, 0, owner, nullptr,
                                     GetModuleInstance(), static_cast<CWin32ThreadInvokerBase*>(this));
    SetTargetWindow(m_hiddenWindow);
}

CWin32ThreadInvoker::~CWin32ThreadInvoker() {
    SetTargetWindow(nullptr);
    if (m_hiddenWindow != nullptr)
        DestroyWindow(m_hiddenWindow); // gone already when its owner was destroyed first
    m_hiddenWindow = nullptr;
}

LRESULT CWin32ThreadInvoker::ThreadInvokerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    } else if (message == kInvokeMessage) {
        auto* invoker = reinterpret_cast<CWin32ThreadInvokerBase*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (invoker != nullptr)
            invoker->HandleInvokeMessage(wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace Orvik::GUI
