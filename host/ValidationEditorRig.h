// What the editor cases stand on: the desktop's counts an editor must give back, bounded waits
// that name the threads, threads beside the host's main thread that stream audio and call the
// filter, and the editor opened through the filter's property page on the main thread, whose
// message loop and timers run frame by frame while the other threads work.
#pragma once

#include "EditorPage.h"
#include "ValidationCase.h"

#include "Platform/Desktop.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace SondrelHost {

// What the desktop holds, of every thread: windows (top-level and children), GDI objects and
// window timers.
struct SDesktopCounts {
    std::size_t windows = 0;
    int gdiObjects = 0;
    std::size_t timers = 0;
};
SDesktopCounts CountDesktop();
// "2 windows, 1 GDI object more than before" and so on; empty when the counts agree.
std::string CompareDesktopCounts(const SDesktopCounts& before, const SDesktopCounts& after);

// The desktop in test mode for the scope's life, as a validator wants it: every blocking wait of
// the stand-in is bounded by the wait limit and stops the process naming the thread, the window and
// what it waited for; the clock is virtual. The previous mode and clock come back after.
class CBoundedWaitsScope {
public:
    CBoundedWaitsScope();
    ~CBoundedWaitsScope();
    CBoundedWaitsScope(const CBoundedWaitsScope&) = delete;
    CBoundedWaitsScope& operator=(const CBoundedWaitsScope&) = delete;

private:
    Platform::Desktop::EMode m_mode;
    Platform::Desktop::EClock m_clock;
};

// Where a thread of the rig is: its name, the step it is at and a count of the steps it has begun,
// which the watchdog reads from its own thread.
class CThreadProgress {
public:
    explicit CThreadProgress(std::string name) : m_name(std::move(name)) {}
    const std::string& Name() const { return m_name; }
    // A new step begins (the text is kept; it names the step in a deadlock's report).
    void Step(std::string text);
    std::string Describe() const;
    std::uint64_t Steps() const { return m_steps.load(); }
    bool IsDone() const { return m_done.load(); }
    void SetDone() { m_done.store(true); }

private:
    const std::string m_name;
    mutable std::mutex m_mutex;
    std::string m_step = "starting";
    std::atomic<std::uint64_t> m_steps{0};
    std::atomic<bool> m_done{false};
};

// Watches the rig's threads from a thread of its own: when one that is not done begins no new step
// for the wait limit, the run is deadlocked (or hung): the process stops with a report naming every
// thread and its step, as the stand-in's own bounded waits do.
class CWatchdog {
public:
    // `what` names the run in the report ("case editor-lifecycle, seed 3").
    explicit CWatchdog(std::string what);
    ~CWatchdog();
    CWatchdog(const CWatchdog&) = delete;
    CWatchdog& operator=(const CWatchdog&) = delete;

    // The progress is the caller's and outlives the watchdog's use of it (Forget before it goes).
    void Watch(CThreadProgress& progress);
    void Forget(CThreadProgress& progress);

private:
    void Run();

    const std::string m_what;
    std::mutex m_mutex;
    std::vector<CThreadProgress*> m_watched;
    bool m_stop = false;
    std::condition_variable m_wake;
    std::thread m_thread;
};

// A thread beside the host's main thread with a case of its own: its draws come from a generator of
// its own, seeded from the main case's, and its counts and first failure go to a report of its own,
// added to the case's once the thread is done. The body runs until it returns; it should look at
// `ShouldStop` between its steps.
class CRigThread {
public:
    typedef std::function<void(CRigThread&)> Body;

    CRigThread(SCase& owner, CWatchdog& watchdog, std::string name, Body body);
    // Asks the thread to stop and joins it; the rig's loop has waited for it to be done first.
    ~CRigThread();
    CRigThread(const CRigThread&) = delete;
    CRigThread& operator=(const CRigThread&) = delete;

    SCase& Context() { return m_context; }
    const std::string& Name() const { return m_progress.Name(); }
    CThreadProgress& Progress() { return m_progress; }
    void Step(std::string text) { m_progress.Step(std::move(text)); }
    bool ShouldStop() const { return m_stop.load() || m_context.Failed(); }
    void RequestStop() { m_stop.store(true); }
    bool IsDone() const { return m_progress.IsDone(); }
    // Joins the thread (done by then) and adds its counts and failure to the owner's report.
    void Finish();

private:
    CValidationReport m_report;
    SCase m_context;
    CWatchdog& m_watchdog;
    CThreadProgress m_progress;
    std::atomic<bool> m_stop{false};
    CValidationReport& m_ownerReport;
    bool m_finished = false;
    std::thread m_thread;
};

// The host's side of the editor cases on the calling thread (the main thread): the desktop in test
// mode, a responder that answers every modal request as Escape does and counts what it was asked,
// the watchdog, and the frames of the message loop.
class CEditorRig {
public:
    explicit CEditorRig(SCase& context);
    // Stops and finishes the threads still running, then the watchdog.
    ~CEditorRig();
    CEditorRig(const CEditorRig&) = delete;
    CEditorRig& operator=(const CEditorRig&) = delete;

    SCase& Context() { return m_context; }
    CWatchdog& Watchdog() { return *m_watchdog; }
    CThreadProgress& MainProgress() { return m_main; }

    // Starts a thread beside the main thread; it runs until its body returns or it is stopped.
    CRigThread& StartThread(std::string name, CRigThread::Body body);
    // Stops every thread, runs frames until each is done (the threads may wait for the main
    // thread's message loop meanwhile), and adds their reports to the case's.
    void StopThreads();
    // Runs frames until the thread (every thread) is done by itself: its body returned.
    void RunFramesUntilDone(const CRigThread& thread);
    void RunFramesUntilThreadsDone();

    // Opens the editor of `filter` through its property page in a window of the main thread; false
    // (the case failed) when it does not open.
    bool OpenEditor(CEditorPage& page, IBaseFilter* filter);
    // One frame of the editor: the clock on by a frame, the main thread's messages and timers run.
    void RunFrame();
    void RunFrames(int count);
    // The message boxes the editor showed since the rig began, as text for a failure; empty when
    // it showed none. File dialogs and menus are counted, not failures.
    std::string MessageBoxes() const;

private:
    class CResponder;

    SCase& m_context;
    CBoundedWaitsScope m_waits;
    std::shared_ptr<CResponder> m_responder;
    std::optional<CModalResponderScope> m_responderScope;
    std::unique_ptr<CWatchdog> m_watchdog;
    CThreadProgress m_main{"the main thread"};
    std::vector<std::unique_ptr<CRigThread>> m_threads;

    void RunFramesWhile(const std::vector<const CRigThread*>& threads);
};

// Streams a tone with noise through `stream` (connected and started) on a thread of the rig until
// the thread is stopped and has streamed at least `frames` frames (the thread is done by itself only
// after a failure), in blocks of random sizes up to kStreamingBlockFrames frames; between
// blocks, when `automate`, random SetParam calls, envelopes and flushes on `filter` as a host's
// automation makes them (other threads may change the parameters too).
inline constexpr int kStreamingBlockFrames = 4096;
CRigThread& StartStreaming(CEditorRig& rig, CStreamRig& stream, SFilter& filter, bool automate, std::int64_t frames);

// What the skin of an open editor shows of the filter's parameters, read on the editor's thread (the
// caller's): every "dsp.input<N>" object of the skin model against the filter's own value of media
// parameter N, and every widget that shows one of them against the position its value maps to (a
// widget that missed a change shows a stale position). `mismatch` is empty when all agree, else the
// first discrepancy; the counts say what was compared.
struct SSkinComparison {
    std::string mismatch;
    int params = 0;
    int widgets = 0;
};
SSkinComparison CompareSkinParams(const SFilter& filter);

} // namespace SondrelHost
