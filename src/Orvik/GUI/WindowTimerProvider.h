// The timers of a native widget's or window's own window: each command runs as the WM_TIMER of
// that window whose timer id is the command's address. The timers are kept while there is no
// window and armed again whenever the window is created, so a widget keeps its timers across
// re-creation of its window.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/System/TimerProvider.h"
#include "Platform/Win32.h"

#include <unordered_map>

namespace Orvik::GUI {

// Owner: a widget or window whose GetHandle() const gives its window or null; it outlives the
// provider. The owner's window procedure calls ExecuteTimer for WM_TIMER (in its pre-processing)
// and StartAllTimers for WM_CREATE (in its post-processing). Used on the window's thread only.
// The provider never owns a command: destroying it deletes none.
template <class Owner> class TGUIWin32TimerProvider : public virtual System::ITimerProvider {
public:
    explicit TGUIWin32TimerProvider(const Owner* owner) : m_owner(owner) {}
    TGUIWin32TimerProvider(const TGUIWin32TimerProvider&) = delete;
    TGUIWin32TimerProvider& operator=(const TGUIWin32TimerProvider&) = delete;

    // With a window the timer runs at this period at once. A command added again keeps its first
    // recorded period, which is what a window created again runs it at. A null command is ignored.
    void AddTimer(int periodMs, Core::ICommand* command) override {
        if (command == nullptr)
            return;
        if (HWND window = m_owner->GetHandle())
            SetTimer(window, TimerId(command), static_cast<UINT>(periodMs), nullptr);
        m_periods.try_emplace(command, periodMs);
    }

    // A command that was never added is left alone (and still deleted with deleteIt).
    void RemoveTimer(Core::ICommand*& command, bool deleteIt) override {
        if (m_periods.erase(command) != 0) {
            if (HWND window = m_owner->GetHandle())
                KillTimer(window, TimerId(command));
        }
        if (deleteIt && command != nullptr) {
            delete command;
            command = nullptr;
        }
    }

    // WM_TIMER: runs the command whose timer it is; false for an id that is none of them.
    bool ExecuteTimer(UINT_PTR timerId) {
        auto found = m_periods.find(reinterpret_cast<Core::ICommand*>(timerId));
        if (found == m_periods.end())
            return false;
        found->first->Execute();
        return true;
    }

    // WM_CREATE: arms every recorded timer on the new window at its recorded period.
    void StartAllTimers() {
        HWND window = m_owner->GetHandle();
        if (window == nullptr)
            return;
        for (const auto& [command, periodMs] : m_periods)
            SetTimer(window, TimerId(command), static_cast<UINT>(periodMs), nullptr);
    }

private:
    static UINT_PTR TimerId(Core::ICommand* command) { return reinterpret_cast<UINT_PTR>(command); }

    const Owner* m_owner;
    std::unordered_map<Core::ICommand*, int> m_periods; // command -> period in milliseconds
};

} // namespace Orvik::GUI
