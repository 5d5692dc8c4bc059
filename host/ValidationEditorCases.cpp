// The cases with the editor open: its lifecycle through the property page while audio streams on
// another thread, and automation, state and presets from other threads while its timers run.
#include "ValidationCase.h"
#include "ValidationEditorRig.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace SondrelHost {

namespace {

constexpr DWORD kEditorRates[] = {44100, 48000, 96000};

const char* DescribeClosing(EPageClosing order) {
    switch (order) {
    case EPageClosing::DeactivateFirst:
        return "Deactivate, SetObjects(0), SetPageSite(NULL), release";
    case EPageClosing::ObjectsWhileActive:
        return "SetObjects(0) while active, SetPageSite(NULL), release";
    case EPageClosing::ReleasedWithSite:
        return "Deactivate, SetObjects(0), released without SetPageSite(NULL)";
    case EPageClosing::ReleasedWhileActive:
        return "released while active";
    }
    return "?";
}

constexpr std::array<EPageClosing, 4> kClosings = {EPageClosing::DeactivateFirst, EPageClosing::ObjectsWhileActive,
                                                   EPageClosing::ReleasedWithSite, EPageClosing::ReleasedWhileActive};

// A filter connected to a graph in a random format, started, ready to stream beside the editor.
struct SStreamedFilter {
    SFilter filter;
    std::unique_ptr<CStreamRig> stream;
};

bool StartStreamedFilter(SCase& context, SStreamedFilter& streamed) {
    if (!NewFilter(context, streamed.filter))
        return false;
    const SSampleFormat& sampleFormat =
        GetSampleFormats()[static_cast<std::size_t>(context.random.Below(static_cast<int>(GetSampleFormats().size())))];
    const WAVEFORMATEX format = MakeFormat(sampleFormat, kEditorRates[context.random.Below(3)]);
    streamed.stream = std::make_unique<CStreamRig>(streamed.filter.base.Get(), format,
                                                   static_cast<LONG>(kStreamingBlockFrames * format.nBlockAlign));
    return context.CheckResult(S_OK, streamed.stream->Connect(), "connecting the filter") &&
           context.CheckResult(S_OK, streamed.stream->Start(), "starting the filter");
}

// The frames the streaming thread delivers at least before it stops: the profile's stream length.
std::int64_t StreamFrames(const SCase& context, const CStreamRig& stream) {
    return static_cast<std::int64_t>(context.StreamSeconds() * stream.Format().nSamplesPerSec);
}

// The host's third thread: it saves and restores its state and chooses the filter's presets while
// the audio streams and the editor's timers run, `steps` times, or until it is stopped for 0.
CRigThread& StartHostStateThread(CEditorRig& rig, SFilter& filter, int steps) {
    return rig.StartThread("the host's state thread", [&filter, steps](CRigThread& thread) {
        SCase& own = thread.Context();
        TReleasing<IStaticFilterPreset> presets;
        int presetCount = 0;
        if (!own.CheckResult(S_OK, filter.base->QueryInterface(IID_IStaticFilterPreset, presets.OutVoid()),
                             "asking for the filter's presets") ||
            !own.CheckResult(S_OK, presets->GetPresetCount(&presetCount), "counting the presets"))
            return;
        std::vector<std::vector<BYTE>> saved;
        for (int step = 0; (steps == 0 || step < steps) && !thread.ShouldStop(); ++step) {
            const int choice = saved.empty() ? 0 : own.random.Below(3);
            if (choice == 0) {
                thread.Step("saving the host state");
                std::vector<BYTE> state;
                if (!own.CheckResult(S_OK, SaveState(filter.base.Get(), state), "saving the host state"))
                    return;
                // A few states to go back to, as a host's undo history keeps them.
                if (saved.size() == 4)
                    saved.erase(saved.begin());
                saved.push_back(std::move(state));
            } else if (choice == 1) {
                thread.Step("loading a saved host state");
                const std::vector<BYTE>& state =
                    saved[static_cast<std::size_t>(own.random.Below(static_cast<int>(saved.size())))];
                if (!own.CheckResult(S_OK, LoadState(filter.base.Get(), state), "loading a saved host state"))
                    return;
                ++own.report.stateTrips;
            } else if (presetCount > 0) {
                const int preset = own.random.Below(presetCount);
                thread.Step("choosing preset " + std::to_string(preset));
                if (!own.CheckResult(S_OK, presets->SelectPreset(preset), "choosing preset " + std::to_string(preset)))
                    return;
                ++own.report.presetChanges;
            }
        }
    });
}

bool CheckNoMessageBox(SCase& context, const CEditorRig& rig) {
    const std::string boxes = rig.MessageBoxes();
    return context.Check(boxes.empty(), "the editor showed message boxes: " + boxes);
}

// Opens and closes the editor of a streamed filter again and again, in every order of closing; each
// close gives back every window and timer of the editor, and every GDI object but what the first
// editor left for the next (its skin's cached resources, which go with the filter).
void OpenAndCloseWhileStreaming(SCase& context) {
    SStreamedFilter streamed;
    if (!StartStreamedFilter(context, streamed))
        return;
    {
        CEditorRig rig(context);
        StartStreaming(rig, *streamed.stream, streamed.filter, true, StreamFrames(context, *streamed.stream));
        // A host may restore its state (a project loaded) while the user opens and closes the
        // editor.
        StartHostStateThread(rig, streamed.filter, 0);
        rig.RunFrame();
        SDesktopCounts kept = CountDesktop();
        const int cycles = static_cast<int>(kClosings.size()) * (context.options.full ? 4 : 2);
        for (int cycle = 0; cycle < cycles && !context.Failed(); ++cycle) {
            // Every order in turn first, then at random.
            const EPageClosing order = cycle < static_cast<int>(kClosings.size())
                                           ? kClosings[static_cast<std::size_t>(cycle)]
                                           : kClosings[static_cast<std::size_t>(context.random.Below(4))];
            {
                CEditorPage page;
                if (!rig.OpenEditor(page, streamed.filter.base.Get()))
                    break;
                rig.RunFrames(1 + context.random.Below(4));
                // The user switches to another page of the host and back: the editor closes and
                // opens again in the same window.
                if (context.random.Chance(40)) {
                    rig.MainProgress().Step("deactivating the page");
                    page.Deactivate();
                    rig.RunFrames(context.random.Below(3));
                    rig.MainProgress().Step("activating the page again");
                    std::string error;
                    if (!context.Check(page.Activate(error), "activating the page again: " + error))
                        break;
                    ++context.report.editorOpens;
                    rig.RunFrames(1 + context.random.Below(3));
                }
                rig.MainProgress().Step(std::string("closing the page: ") + DescribeClosing(order));
                page.Close(order);
            }
            rig.RunFrame();
            const SDesktopCounts now = CountDesktop();
            if (cycle == 0) {
                kept.gdiObjects = now.gdiObjects;
            }
            const std::string left = CompareDesktopCounts(kept, now);
            if (!context.Check(left.empty(), "cycle " + std::to_string(cycle) + ", the page closed (" +
                                                 DescribeClosing(order) + "): " + left))
                break;
        }
        rig.StopThreads();
        CheckNoMessageBox(context, rig);
    }
    if (!context.Failed())
        FinishStream(context, *streamed.stream, "streaming while the editor opened and closed");
}

} // namespace

void RunEditorLifecycle(SCase& context) {
    const SDesktopCounts initial = CountDesktop();
    OpenAndCloseWhileStreaming(context);
    // With the filter gone, so are its editor's cached resources.
    const std::string left = CompareDesktopCounts(initial, CountDesktop());
    if (!context.Failed())
        context.Check(left.empty(), "after the filter was released: " + left);
}

void RunEditorAutomation(SCase& context) {
    SStreamedFilter streamed;
    if (!StartStreamedFilter(context, streamed))
        return;
    SFilter& filter = streamed.filter;
    {
        CEditorRig rig(context);
        CEditorPage page;
        if (!rig.OpenEditor(page, filter.base.Get()))
            return;
        StartStreaming(rig, *streamed.stream, filter, true, StreamFrames(context, *streamed.stream));
        const int hostSteps = context.options.full ? 60 : 12;
        CRigThread& host = StartHostStateThread(rig, filter, hostSteps);
        rig.RunFramesUntilDone(host);
        rig.StopThreads();
        // Once the loop has gone idle, the skin shows what the filter holds: its proxies took the
        // last values on their ticks.
        rig.RunFrames(4);
        rig.MainProgress().Step("comparing the skin's parameters with the filter's");
        const SSkinComparison skin = CompareSkinParams(filter);
        if (context.Check(skin.mismatch.empty(), "after the loop went idle, " + skin.mismatch))
            context.Check(skin.params > 0 && skin.widgets > 0, "the skin shows no parameter of the filter");
        CheckNoMessageBox(context, rig);
        rig.MainProgress().Step("closing the page");
        page.Close();
    }
    if (!context.Failed())
        FinishStream(context, *streamed.stream, "streaming while the editor ran");
}

} // namespace SondrelHost
