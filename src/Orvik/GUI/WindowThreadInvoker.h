// The toolkit's thread invokers: they run a command on the thread that owns a window by sending or
// posting a private message to it, whose window procedure then runs the command. Every native
// widget and window embeds one aimed at its own window; the invoker with a hidden window of its own
// serves windows that the toolkit did not create.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/System/CriticalSection.h"
#include "Orvik/System/ThreadInvoker.h"
#include "Platform/Win32.h"

#include <atomic>
#include <cstdint>
#include <set>

namespace Orvik::GUI {

// The private message: wParam is the address of a pending record, lParam the marker.
inline constexpr UINT kInvokeMessage = WM_APP + 1;
inline constexpr std::int32_t kInvokeMarker = 1234567;

// Any thread may invoke. A record is made per invocation and lives until it runs or is discarded;
// only records still in the pending set are ever read, so a message that arrives after its record
// was discarded touches nothing. Commands of one invoker never run concurrently with each other or
// with ClearPending (the execution lock, which ClearPending needs only off the window's thread); a
// command may invoke synchronously on the same invoker from the window's thread. Lock order:
// execution lock, then set lock.
class CWin32ThreadInvokerBase : public virtual System::IThreadInvoker {
public:
    // Discards the pending records unrun.
    ~CWin32ThreadInvokerBase() override;
    CWin32ThreadInvokerBase(const CWin32ThreadInvokerBase&) = delete;
    CWin32ThreadInvokerBase& operator=(const CWin32ThreadInvokerBase&) = delete;

    // Without a live target window an offered command is deleted unrun and the answer is false.
    // On the window's thread the command runs before the call returns; from another thread the
    // call blocks until the window's thread has handled the message. True only when the command
    // ran: a job the window did not run (it does not handle the message, was destroyed meanwhile,
    // or the job was discarded) is taken back, its owned command deleted once.
    bool InvokeSync(Core::ICommand* command, bool takeOwnership) override;
    // Runs in call order on the window's thread. When the post fails the answer is false and the
    // record waits in the pending set until the next ClearPending deletes it unrun.
    bool InvokeAsync(Core::ICommand* command, bool takeOwnership) override;

    // For the window procedure that received kInvokeMessage: false when the message is not the
    // invoker's (another marker, or no record), which then belongs to the window's own handling;
    // otherwise runs the record when it is still pending and answers true.
    bool HandleInvokeMessage(WPARAM record, LPARAM marker);
    // Deletes every pending record without running it; waits for a command that runs.
    void ClearPending();

    HWND GetTargetWindow() const { return m_targetWindow.load(); }

protected:
    CWin32ThreadInvokerBase() = default;
    // Set and cleared by the owner on the window's thread; read by invoking threads. Clearing keeps
    // the thread of the last window: the thread that ran its commands.
    void SetTargetWindow(HWND window);

private:
    struct SPendingRecord;

    SPendingRecord* AddPendingRecord(Core::ICommand* command, bool takeOwnership, bool* ran);
    // True when the record was still pending: the caller then owns it.
    bool TakePendingRecord(SPendingRecord* record);

    std::atomic<HWND> m_targetWindow{nullptr};
    std::atomic<DWORD> m_targetThread{0}; // the thread of the last target window
    std::set<SPendingRecord*> m_pending;  // under m_setLock
    System::CCriticalSection m_setLock;
    System::CCriticalSection m_executionLock; // held while a record runs and while the set is cleared
};

// The invoker embedded in every native widget and window: its owner aims it at its window when it
// attaches to it and clears the target when the window goes.
class CWin32WindowThreadInvoker : public CWin32ThreadInvokerBase {
public:
    CWin32WindowThreadInvoker() = default;
    using CWin32ThreadInvokerBase::SetTargetWindow;
};

// An invoker with a hidden, disabled window of its own, owned by the given window and belonging to
// the constructing thread; without an owner there is no window and every invocation answers false.
// Destroy it on the thread that made it.
class CWin32ThreadInvoker : public CWin32ThreadInvokerBase {
public:
    explicit CWin32ThreadInvoker(HWND owner);
    // Destroys the hidden window, then discards the pending records.
    ~CWin32ThreadInvoker() override;

    HWND GetHiddenWindow() const { return m_hiddenWindow; }

private:
    static LRESULT ThreadInvokerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hiddenWindow = nullptr;
};

} // namespace Orvik::GUI
