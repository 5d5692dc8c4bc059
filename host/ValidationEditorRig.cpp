// The editor cases' rig: desktop counts, bounded waits, the watchdog that names a stuck thread,
// the threads beside the main thread, the main thread's frames and the skin's view of the params.
#include "ValidationEditorRig.h"

#include "HostRun.h"

#include "Orvik/Audio/Plugin/PluginEditor.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamButton.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamDropDownList.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamKnob.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamLinearMeter.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamMeter.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamToggleSwitch.h"
#include "Orvik/DataModel/GUIWidgets/InvisibleParamButton.h"
#include "Orvik/DataModel/GUIWidgets/InvisibleParamDropDownList.h"
#include "Orvik/DataModel/GUIWidgets/InvisibleParamToggleSwitch.h"
#include "Orvik/DataModel/GUIWidgets/ParamTextControl.h"
#include "Orvik/DataModel/GUIWidgets/SkinLinearParamSlider.h"
#include "Orvik/DataModel/GUIWidgets/SysParamCheckBox.h"
#include "Orvik/DataModel/GUIWidgets/SysParamDropDownList.h"
#include "Orvik/SkinEngine/SkinDynamicObjectsDictionary.h"
#include "Orvik/SkinEngine/UISkinData.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace SondrelHost {

namespace {

// Counts the window itself plus its whole subtree by recursion: a window with two children, one of
// which has a child of its own, gives 1 + (1 + 1) + 1 = 4.
std::size_t CountWindowTree(HWND window) {
    Platform::Desktop::SWindowInfo info;
    // A handle that cannot be described adds nothing, and the windows below it are not reached.
    if (!Platform::Desktop::DescribeWindow(window, info))
        return 0;
    std::size_t count = 1;
    for (HWND child : info.children)
        count += CountWindowTree(child);
    return count;
}

// "3 windows more" / "1 timer fewer".
void AddDifference(std::string& text, long long difference, const char* singular, const char* plural) {
    // Equal counts leave the text untouched, so it stays empty when nothing differs.
    if (difference == 0)
        return;
    if (!text.empty())
        text += ", ";
    // The size picks the noun and the sign picks the word after it, so -1 reads "1 timer fewer"
    // and 2 reads "2 timers more".
    const long long size = difference < 0 ? -difference : difference;
    text += std::to_string(size) + " " + (size == 1 ? singular : plural) + (difference > 0 ? " more" : " fewer");
}

} // namespace

SDesktopCounts CountDesktop() {
    SDesktopCounts counts;
    for (HWND window : Platform::Desktop::GetTopLevelWindows())
        counts.windows += CountWindowTree(window);
    counts.gdiObjects = Platform::Desktop::CountGdiObjects();
    counts.timers = Platform::Desktop::CountTimers();
    return counts;
}

// Each difference is after minus before: from 3 windows, 10 GDI objects and 1 timer to 5, 10 and 0
// the text is "2 windows more, 1 timer fewer than before".
std::string CompareDesktopCounts(const SDesktopCounts& before, const SDesktopCounts& after) {
    std::string text;
    // The window and timer counts are unsigned, so both sides are widened to a signed type first;
    // 1 - 3 would otherwise wrap to a huge number instead of giving -2.
    AddDifference(text, static_cast<long long>(after.windows) - static_cast<long long>(before.windows), "window",
                  "windows");
    AddDifference(text, static_cast<long long>(after.gdiObjects) - before.gdiObjects, "GDI object", "GDI objects");
    AddDifference(text, static_cast<long long>(after.timers) - static_cast<long long>(before.timers), "timer",
                  "timers");
    // The ending is added only to a text that names a difference, because callers take an empty
    // string to mean that the counts agree.
    return text.empty() ? text : text + " than before";
}

// ---------------------------------------------------------------------------------------------

CBoundedWaitsScope::CBoundedWaitsScope()
    : m_mode(Platform::Desktop::GetMode()), m_clock(Platform::Desktop::GetClock()) {
    // The initializer list has already read the old mode and clock; read after this call, they
    // could be the test mode's own, and the destructor would restore those.
    Platform::Desktop::SetMode(Platform::Desktop::EMode::Test);
}

CBoundedWaitsScope::~CBoundedWaitsScope() { Platform::Desktop::SetMode(m_mode, m_clock); }

// ---------------------------------------------------------------------------------------------

void CThreadProgress::Step(std::string text) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_step = std::move(text);
    }
    // Counted after the text is stored, so a watchdog that sees the new count also finds this
    // step's text, or a later one, when it describes the thread.
    m_steps.fetch_add(1);
}

// Called on the watchdog's thread while the owner may be in Step, so the text is read under the
// lock; the name is const and needs none.
std::string CThreadProgress::Describe() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_name + " at \"" + m_step + "\"";
}

// ---------------------------------------------------------------------------------------------

CWatchdog::CWatchdog(std::string what) : m_what(std::move(what)), m_thread([this] { Run(); }) {}

CWatchdog::~CWatchdog() {
    {
        // Setting the flag under the mutex keeps it from slipping in between Run's test of it and
        // the start of its wait, where the notification would go unheard.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // The mutex must be free by now: Run has to take it again to come out of its wait, so joining
    // while holding it would never return.
    m_thread.join();
}

void CWatchdog::Watch(CThreadProgress& progress) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_watched.push_back(&progress);
}

// Run holds the same mutex while it goes through the list, so once this returns it no longer reads
// the progress and the caller may destroy it.
void CWatchdog::Forget(CThreadProgress& progress) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    std::erase(m_watched, &progress);
}

// Runs on m_thread, which is declared last in the class so that the mutex, the list and the flag
// exist before this starts. The mutex is held except during the wait.
void CWatchdog::Run() {
    using Clock = std::chrono::steady_clock;
    // Longer than the stand-in's own bounded waits, so that a thread stuck in one of those is named
    // there first, with the window and the message it waited for.
    const auto limit = std::chrono::milliseconds(Platform::Desktop::GetWaitLimit() * 3 / 2);
    // The step count last seen for a thread, and when the watchdog first saw it at that count.
    struct SSeen {
        std::uint64_t steps;
        Clock::time_point since;
    };
    std::map<const CThreadProgress*, SSeen> seen;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        // The wait releases the mutex, which is when Watch and Forget get their turn. It needs no
        // predicate: an early wake only means an early scan.
        m_wake.wait_for(lock, std::chrono::milliseconds(100));
        const Clock::time_point now = Clock::now();
        bool stuck = false;
        for (const CThreadProgress* progress : m_watched) {
            const std::uint64_t steps = progress->Steps();
            auto found = seen.find(progress);
            // The time starts afresh for a thread seen for the first time, one that has begun
            // another step, and one that is done, since a finished thread waiting to be joined is
            // not stuck. A count that stays at 7 for longer than the limit is reported at the next
            // scan, about 100 ms late at most.
            if (found == seen.end() || found->second.steps != steps || progress->IsDone())
                seen[progress] = {steps, now};
            else if (now - found->second.since > limit)
                stuck = true;
        }
        // The stop flag may have been set during the wait above; the loop then ends without a
        // report.
        if (!stuck || m_stop)
            continue;
        // The report names each unfinished thread, not just the one that ran over the limit,
        // because the thread it waits for may be one that still makes steps.
        std::string threads;
        for (const CThreadProgress* progress : m_watched)
            if (!progress->IsDone())
                threads += (threads.empty() ? "" : "; ") + progress->Describe();
        std::fprintf(stderr, "sondrel-host validate: deadlock in %s: a thread made no progress for %lld ms: %s\n",
                     m_what.c_str(), static_cast<long long>(limit.count()), threads.c_str());
        // _Exit runs no destructors and need not flush the C streams, so the report is pushed out
        // first.
        std::fflush(stderr);
        // The stuck threads cannot be joined: the process stops, as the stand-in stops it.
        std::_Exit(kExitFailure);
    }
}

// ---------------------------------------------------------------------------------------------

CRigThread::CRigThread(SCase& owner, CWatchdog& watchdog, std::string name, Body body)
    : m_context{owner.name, owner.options, m_report, owner.module, CRandom::OwnGenerator(owner.random.Next30())},
      m_watchdog(watchdog), m_progress(std::move(name)), m_ownerReport(owner.report) {
    m_report.SetSeed(owner.report.Seed());
    // Registered before the thread starts, so that a body that hangs before its first step is
    // noticed too.
    m_watchdog.Watch(m_progress);
    // Started in the constructor's body, once the members and the report's seed are in place,
    // since the new thread uses them at once. The closure owns the body, which therefore outlives
    // the constructor's argument.
    m_thread = std::thread([this, body = std::move(body)] {
        body(*this);
        m_progress.Step("done");
        // Set last: whoever sees the thread done may rely on its body having returned, and the
        // join that follows has next to nothing left to wait for.
        m_progress.SetDone();
    });
}

// No frames run here, so a body still waiting for the main thread's message loop would block the
// join. CEditorRig::StopThreads runs them before it destroys its threads.
CRigThread::~CRigThread() {
    RequestStop();
    Finish();
}

void CRigThread::Finish() {
    // StopThreads calls this and the destructor calls it again. A second pass would join a thread
    // that is no longer joinable, which throws, and add the report twice.
    if (m_finished)
        return;
    m_finished = true;
    // Bounded: the watchdog watches the thread until it has been joined.
    m_thread.join();
    m_watchdog.Forget(m_progress);
    // After the join nothing else writes this thread's report, so adding it on the owner's thread
    // takes no lock.
    m_ownerReport.Add(m_report);
}

// ---------------------------------------------------------------------------------------------

// Answers every modal request as Escape does and keeps the message boxes' texts: the editor cases
// give the editor no reason to show one.
class CEditorRig::CResponder : public Platform::Desktop::IModalResponder {
public:
    std::optional<int> AnswerMessageBox(const Platform::Desktop::SMessageBoxRequest& request) override {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_answers;
        // Two boxes read "Caption: text"; "Caption: text", each in its own quotes, so the failure
        // message shows where one ends.
        m_boxes += (m_boxes.empty() ? "\"" : "; \"") + request.caption + ": " + request.text + "\"";
        return std::nullopt;
    }
    std::optional<Platform::Desktop::SFileAnswer>
    AnswerFileDialog(const Platform::Desktop::SFileDialogRequest&) override {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_answers;
        return std::nullopt;
    }
    std::optional<Platform::Desktop::MenuAnswer> AnswerMenu(const Platform::Desktop::SMenuRequest&) override {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_answers;
        return std::nullopt;
    }
    std::string Boxes() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_boxes;
    }
    std::int64_t Answers() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_answers;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_boxes;
    std::int64_t m_answers = 0;
};

// m_waits is not listed but is declared before the responder and the watchdog, so the desktop is
// in test mode before either is made and leaves it only after both are gone.
CEditorRig::CEditorRig(SCase& context)
    : m_context(context), m_responder(std::make_shared<CResponder>()),
      m_watchdog(std::make_unique<CWatchdog>(std::string("case ") + context.name + ", seed " +
                                             std::to_string(context.report.Seed()))) {
    m_responderScope.emplace(m_responder);
    // From here on the main thread too must begin a step within the watchdog's limit, so long work
    // on it, such as closing a page, needs a Step of its own before it.
    m_watchdog->Watch(m_main);
}

// The order matters: the threads refer to the watchdog and must finish first, and m_main, declared
// after the watchdog, would be destroyed before it while still on its list if it were not
// forgotten here.
CEditorRig::~CEditorRig() {
    StopThreads();
    m_watchdog->Forget(m_main);
    m_watchdog.reset();
    m_context.report.modalAnswers += m_responder->Answers();
}

CRigThread& CEditorRig::StartThread(std::string name, CRigThread::Body body) {
    // Held by pointer so that the returned reference stays valid as the vector grows; it ends when
    // StopThreads clears the list.
    m_threads.push_back(std::make_unique<CRigThread>(m_context, *m_watchdog, std::move(name), std::move(body)));
    return *m_threads.back();
}

// Asks again before each frame which threads are unfinished, and runs no frame at all when none
// is. It needs no limit of its own: the main thread keeps making steps here, so a thread that
// hangs is the one the watchdog finds stuck.
void CEditorRig::RunFramesWhile(const std::vector<const CRigThread*>& threads) {
    for (;;) {
        std::string waiting;
        for (const CRigThread* thread : threads)
            if (!thread->IsDone())
                waiting += (waiting.empty() ? "" : ", ") + thread->Name();
        if (waiting.empty())
            return;
        m_main.Step("running frames while waiting for " + waiting);
        // Called on the page directly, since the rig's own RunFrame would replace the step that
        // names the awaited threads.
        CEditorPage::RunFrame();
        ++m_context.report.editorFrames;
    }
}

void CEditorRig::RunFramesUntilDone(const CRigThread& thread) { RunFramesWhile({&thread}); }

// A streaming thread returns by itself only after a failure, so without a stop request first this
// would go on running frames.
void CEditorRig::RunFramesUntilThreadsDone() {
    std::vector<const CRigThread*> threads;
    for (const auto& thread : m_threads)
        threads.push_back(thread.get());
    RunFramesWhile(threads);
}

// All threads are asked to stop before any is waited for, so they wind down during the same
// frames. Calling it again with no threads left does nothing, which the destructor relies on after
// a case has stopped them itself.
void CEditorRig::StopThreads() {
    for (const auto& thread : m_threads)
        thread->RequestStop();
    RunFramesUntilThreadsDone();
    for (const auto& thread : m_threads)
        thread->Finish();
    m_threads.clear();
}

bool CEditorRig::OpenEditor(CEditorPage& page, IBaseFilter* filter) {
    m_main.Step("opening the editor through the property page");
    std::string error;
    if (!m_context.Check(page.Open(m_context.module, filter, error), "opening the editor: " + error))
        return false;
    ++m_context.report.editorOpens;
    return true;
}

void CEditorRig::RunFrame() {
    m_main.Step("running a frame of the editor");
    CEditorPage::RunFrame();
    ++m_context.report.editorFrames;
}

// A count of 0 runs no frame; the lifecycle case can draw that between deactivating a page and
// activating it again.
void CEditorRig::RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        RunFrame();
}

std::string CEditorRig::MessageBoxes() const { return m_responder->Boxes(); }

// ---------------------------------------------------------------------------------------------

CRigThread& StartStreaming(CEditorRig& rig, CStreamRig& stream, SFilter& filter, bool automate, std::int64_t frames) {
    // The stream and the filter are captured by reference and must outlive the thread. The cases
    // declare them outside the rig's scope, so the rig's destructor has joined the thread before
    // they go.
    return rig.StartThread("the streaming thread", [&stream, &filter, automate, frames](CRigThread& thread) {
        SCase& context = thread.Context();
        const DWORD rate = stream.Format().nSamplesPerSec;
        // With 96000 frames asked for, a stop request at frame 50000 takes effect only once 96000
        // is reached, and without a request the loop runs on past it. A failure ends it at the
        // next test either way.
        for (std::int64_t frame = 0; !context.Failed() && (frame < frames || !thread.ShouldStop());) {
            if (automate && context.random.Chance(50)) {
                thread.Step("automating the parameters at frame " + std::to_string(frame));
                if (!Automate(context, filter, rate, frame, false))
                    return;
            }
            // Log-uniform sizes, so that tiny and large blocks both come up often.
            const int count =
                std::clamp(static_cast<int>(std::exp2(context.random.Between(0.0, 12.0))), 1, kStreamingBlockFrames);
            // The exponent runs from 0 to 12 and the power is cut to a whole number: 0.5 gives 1
            // frame, 6.5 gives 90 and 12 gives 4096. The clamp keeps the result within the block
            // size the stream was made for.
            thread.Step("delivering " + std::to_string(count) + " frames at frame " + std::to_string(frame));
            const std::vector<BYTE> audio = MakeAudio(stream.Format(), frame, count, 1000.0, 0.5, context.random);
            if (!context.CheckResult(S_OK, stream.Deliver(audio, frame), "delivering a block while the editor runs"))
                return;
            // Both the position of the next block and the total delivered: blocks of 100 and 50
            // start at frames 0 and 100 and leave 150. The last block is not shortened, so the
            // total may pass the frames asked for.
            frame += count;
        }
    });
}

// ---------------------------------------------------------------------------------------------

namespace {

using Orvik::DataModel::Controls::CBaseParamViewer;

// Gives null when the widget is of another class, so the finders can be tried in turn. ViewerOf
// differs only in the accessor its widgets offer.
template <class Widget> CBaseParamViewer* ControlOf(Orvik::GUI::ILightWidget* widget) {
    auto* each = dynamic_cast<Widget*>(widget);
    return each != nullptr ? &each->GetParamControl() : nullptr;
}

template <class Widget> CBaseParamViewer* ViewerOf(Orvik::GUI::ILightWidget* widget) {
    auto* each = dynamic_cast<Widget*>(widget);
    return each != nullptr ? &each->GetParamViewer() : nullptr;
}

// The param viewer of a skin widget that shows a param; null for other widgets.
CBaseParamViewer* FindParamViewer(Orvik::GUI::ILightWidget* widget) {
    using namespace Orvik::DataModel::GUIWidgets;
    typedef CBaseParamViewer* (*Finder)(Orvik::GUI::ILightWidget*);
    // A widget whose class is neither listed here nor derived from a listed one is passed over
    // without a failure, so a new kind of param widget must be added to be compared.
    static constexpr Finder kFinders[] = {
        &ControlOf<CGUIImageParamButton>,
        &ControlOf<CGUIImageParamDropDownList>,
        &ControlOf<CGUIImageParamKnob>,
        &ControlOf<CGUIImageParamToggleSwitch>,
        &ControlOf<CGUIInvisibleParamButton>,
        &ControlOf<CGUIInvisibleParamDropDownList>,
        &ControlOf<CGUIInvisibleParamToggleSwitch>,
        &ControlOf<CGUIParamTextControl>,
        &ControlOf<CSkinLinearParamSlider>,
        &ControlOf<CGUISysParamCheckBox>,
        &ControlOf<CGUISysParamDropDownList>,
        &ViewerOf<CGUIImageParamLinearMeter>,
        &ViewerOf<CGUIImageParamMeter>,
    };
    for (Finder finder : kFinders)
        if (CBaseParamViewer* viewer = finder(widget))
            return viewer;
    return nullptr;
}

} // namespace

// Works in two passes: the first compares values and notes which params the skin shows, the second
// compares the widgets of those params. It stops at the first mismatch, so the counts then cover
// only what came before. Values must be at rest, as each pair is read one after the other.
SSkinComparison CompareSkinParams(const SFilter& filter) {
    SSkinComparison comparison;
    Orvik::Audio::Plugin::IPluginGUI* gui = FilterEditor(filter.base.Get());
    if (gui == nullptr) {
        comparison.mismatch = "the filter does not answer IDXCustomData";
        return comparison;
    }
    auto* editor = dynamic_cast<Orvik::Audio::Plugin::CAudioPluginSkinGUI*>(gui);
    auto* skin = editor != nullptr
                     ? dynamic_cast<Orvik::SkinEngine::CGUISkinData*>(editor->GetSkinWindow().GetSkinData())
                     : nullptr;
    Orvik::SkinEngine::ISkinDynamicObjectsDictionary* objects =
        skin != nullptr ? skin->GetModel()->GetObjects() : nullptr;
    // Objects that are not null imply a skin and an editor that are not null either, so the second
    // test may use the editor.
    if (objects == nullptr || !editor->GetSkinWindow().IsSkinLoaded()) {
        comparison.mismatch = "the editor shows no skin";
        return comparison;
    }
    char text[240];
    // The filter's params the skin shows, by the address of their skin object.
    std::map<const void*, DWORD> shown;
    for (DWORD i = 0; i < filter.Count(); ++i) {
        const std::string id = "dsp.input" + std::to_string(i);
        // A parameter the skin has no object for is skipped, not reported; an object of that name
        // that is not a param is a mismatch.
        if (objects->GetObject(id.c_str()) == nullptr)
            continue;
        Orvik::SkinEngine::IParam* param = objects->FindParam(id.c_str());
        if (param == nullptr) {
            std::snprintf(text, sizeof text, "the skin's \"%s\" is not a parameter", id.c_str());
            comparison.mismatch = text;
            return comparison;
        }
        ++comparison.params;
        // The cast to void gives the address of the complete object, so the same param matches
        // below even when the viewer hands it out through a different base class.
        shown[dynamic_cast<const void*>(param)] = i;
        const float skinValue = param->GetValue();
        const float filterValue = filter.Get(i);
        // Compared exactly, without a tolerance; a NaN on either side counts as a mismatch.
        if (skinValue != filterValue) {
            // Nine significant digits tell any two different floats apart, so the message never
            // shows two equal numbers for a mismatch of finite values.
            std::snprintf(text, sizeof text, "the skin's \"%s\" reads %.9g, the filter's parameter %u %.9g", id.c_str(),
                          static_cast<double>(skinValue), i, static_cast<double>(filterValue));
            comparison.mismatch = text;
            return comparison;
        }
    }
    for (Orvik::GUI::ILightWidget* widget : skin->GetLightWidgets()) {
        CBaseParamViewer* viewer = FindParamViewer(widget);
        // A viewer without a param gives a null address, which is never a key of the map, so it is
        // passed over like a widget that shows no param.
        const auto found = viewer != nullptr ? shown.find(dynamic_cast<const void*>(viewer->GetParam())) : shown.end();
        if (found == shown.end())
            continue;
        ++comparison.widgets;
        // The position the widget shows, against the one its param's value maps to now. The widget
        // is left as it is, so that a stale one stays seen by a later comparison; a value the
        // mapping cannot place (NaN) leaves a widget where it is, as the widget's own update does.
        const float position = viewer->GetPosition();
        const float value = viewer->GetParam()->GetValue();
        const float expected = viewer->ValueToPosition(value, true);
        if (!std::isnan(expected) && expected != position) {
            std::snprintf(text, sizeof text,
                          "a widget of the skin's \"dsp.input%u\" shows position %.9g, but the value %.9g is at %.9g",
                          found->second, static_cast<double>(position), static_cast<double>(value),
                          static_cast<double>(expected));
            comparison.mismatch = text;
            return comparison;
        }
    }
    // An empty mismatch with both counts at 0 means that nothing was compared, which is why the
    // automation case checks the counts as well.
    return comparison;
}

} // namespace SondrelHost
