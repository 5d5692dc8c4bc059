// The robustness cases of a user at the open editor while audio streams on another thread: a
// random user with undo and redo from the editor's menu, after which undoing every change gives
// the first state back byte for byte; and the skin switched per preset and globally, with a skin
// of the run's own that shows a 3D view, while the editor is resized.
#include "ValidationCase.h"
#include "ValidationEditorRig.h"
#include "ValidationUser.h"

#include "PluginsFilters/SondrelMultiInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace SondrelHost {

namespace {

constexpr DWORD kRate = 44100;

// The skin of the run's own: the plug-in's first two curves in a 3D view with a grid over three
// parameters' ranges, the menu's button and a parameter's text.
constexpr const char* k3DSkinName = "Validation 3D";
constexpr const char* k3DSkin = R"(<?xml version="1.0" encoding="UTF-8"?>
<SKIN name="Validation 3D" background_color="#101418" text_color="#C0C8D0" font_size="12">
  <COLUMN spacing="4" h_margin="4" v_margin="4">
    <ROW spacing="8">
      <INVISIBLE_ACTION_BUTTON action="OpenMenu" width="28" height="20"/>
      <PARAM_TEXT param_id="dsp.input1" width="80"/>
    </ROW>
    <VIEW_3D id="view" width="320" height="240" persistent_viewpoint="true">
      <GRID_3D x_param_info_id="dsp.input1.info" y_param_info_id="dsp.input2.info" z_param_info_id="dsp.input3.info"/>
      <XY_CURVES_3D x_curve_id="dsp.output_curve0" y_curve_id="dsp.output_curve1" color="#FF8000"/>
    </VIEW_3D>
  </COLUMN>
</SKIN>
)";

// Where the skin puts its view in the editor, and what shows that the grid was drawn: at least
// that many light pixels in it (its lines fill some thousands).
constexpr int k3DViewLeft = 4;
constexpr int k3DViewTop = 28;
constexpr int k3DViewWidth = 320;
constexpr int k3DViewHeight = 240;
constexpr int kLitLevel = 150;
constexpr int kLeastLitPixels = 100;

// A folder of the case's own, gone with it.
class CCaseFolder {
public:
    CCaseFolder() {
        std::string path = (std::filesystem::temp_directory_path() / "sondrel-editor-user-XXXXXX").string();
        if (mkdtemp(path.data()) != nullptr)
            m_path = path;
    }
    ~CCaseFolder() {
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }
    CCaseFolder(const CCaseFolder&) = delete;
    CCaseFolder& operator=(const CCaseFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The shell's pages and folders are recorded, never opened, while the user clicks about.
class CRecordedShell {
public:
    CRecordedShell() {
        if (const char* mode = std::getenv("ORVIK_SHELL_EXECUTE"))
            m_previous = mode;
        setenv("ORVIK_SHELL_EXECUTE", "record", 1);
    }
    ~CRecordedShell() {
        if (m_previous.has_value())
            setenv("ORVIK_SHELL_EXECUTE", m_previous->c_str(), 1);
        else
            unsetenv("ORVIK_SHELL_EXECUTE");
    }
    CRecordedShell(const CRecordedShell&) = delete;
    CRecordedShell& operator=(const CRecordedShell&) = delete;

private:
    std::optional<std::string> m_previous;
};

// A filter streaming on its own thread with its editor open in a page, the random responder
// installed for the editor's modal requests, and the point of the editor where a right click
// opens the editor's menu.
class CUserAtEditor {
public:
    explicit CUserAtEditor(SCase& context)
        : m_context(context), m_responder(std::make_shared<CRandomResponder>(context.random, m_folder.Path())) {}
    ~CUserAtEditor() { Close(); }
    CUserAtEditor(const CUserAtEditor&) = delete;
    CUserAtEditor& operator=(const CUserAtEditor&) = delete;

    // The filter streaming on the rig's thread (with the host's automation when `automate`), its
    // editor open, the random responder answering for the user.
    bool Open(bool automate) {
        if (!m_context.Check(!m_folder.Path().empty(), "cannot make a temporary folder") ||
            !NewFilter(m_context, m_filter))
            return false;
        const WAVEFORMATEX format = MakeFormat(GetSampleFormats()[2], kRate);
        m_stream = std::make_unique<CStreamRig>(m_filter.base.Get(), format,
                                                static_cast<LONG>(kStreamingBlockFrames * format.nBlockAlign));
        if (!m_context.CheckResult(S_OK, m_stream->Connect(), "connecting") ||
            !m_context.CheckResult(S_OK, m_stream->Start(), "starting"))
            return false;
        m_rig = std::make_unique<CEditorRig>(m_context);
        m_scope.emplace(m_responder);
        Platform::Desktop::ClearModalRequests();
        StartStreaming(*m_rig, *m_stream, m_filter, automate,
                       static_cast<std::int64_t>(m_context.StreamSeconds() * kRate));
        if (!m_rig->OpenEditor(m_page, m_filter.base.Get()))
            return false;
        m_user = std::make_unique<CRandomUser>(m_page.GetWindow(), m_context.random, [this] { Frame(); });
        Frame();
        return FindMenuPoint();
    }

    // One editor frame: the clock moves on and the editor's thread runs its messages.
    void Frame() { m_rig->RunFrame(); }
    // Names what the main thread does now, for the watchdog's report of a hang.
    void Step(const std::string& what) { m_rig->MainProgress().Step(what); }

    // Opens the editor's menu and answers it with its top-level item `text`. True when the item
    // could be clicked; false when greyed; the case fails when the menu does not open.
    std::optional<bool> ChooseFromMenu(const std::string& text) {
        std::optional<bool> outcome;
        // A skin of another size or a resize may have moved the background: found again then.
        for (int attempt = 0; attempt < 2 && !outcome.has_value(); ++attempt) {
            if (attempt > 0 && !FindMenuPoint())
                return std::nullopt;
            m_responder->ChooseNextMenuItem(text);
            m_user->RightClick(m_menuPoint);
            Frame();
            outcome = m_responder->TakeDirectedOutcome();
        }
        m_context.Check(outcome.has_value(),
                        "a right click at the editor's background opened no menu with \"" + text + "\"");
        return outcome;
    }

    // Every parameter in its range.
    bool CheckRanges(const std::string& what) {
        for (DWORD index = 0; index < m_filter.Count(); ++index) {
            const float value = m_filter.Get(index);
            const SParamRange& range = m_filter.ranges[index];
            if (!m_context.Check(std::isfinite(value) && value >= range.min && value <= range.max,
                                 what + ": parameter " + std::to_string(index) + " reads " + std::to_string(value) +
                                     ", outside [" + std::to_string(range.min) + ", " + std::to_string(range.max) +
                                     "]"))
                return false;
        }
        return true;
    }

    // Every modal request the desktop saw was answered by the responder, and no modal loop is
    // left open: a dialog's loop keeps the window it belongs to disabled.
    bool CheckNothingPending(const std::string& what) {
        const std::size_t requests = Platform::Desktop::GetMessageBoxRequests().size() +
                                     Platform::Desktop::GetFileDialogRequests().size() +
                                     Platform::Desktop::GetMenuRequests().size();
        if (!m_context.Check(requests == static_cast<std::size_t>(m_responder->Answers()),
                             what + ": " + std::to_string(requests) + " modal requests, " +
                                 std::to_string(m_responder->Answers()) + " answered"))
            return false;
        return m_context.Check(IsWindowEnabled(m_page.GetWindow()) != FALSE,
                               what + ": the editor's window is still disabled by a modal loop:\n" +
                                   Platform::Desktop::DumpWindowTree());
    }

    // Closes the page, stops the stream and checks what was delivered; adds the counts.
    void Close() {
        if (m_user != nullptr) {
            m_user->LetGo();
            m_context.report.injectedEvents += m_user->Counts().Total();
            m_user.reset();
        }
        if (m_rig != nullptr) {
            Step("closing the page");
            m_page.Close();
            m_rig->StopThreads();
        }
        m_scope.reset();
        m_context.report.modalAnswers += m_responder->Answers();
        m_rig.reset();
        if (m_stream != nullptr && !m_context.Failed())
            FinishStream(m_context, *m_stream, "streaming while the user worked the editor");
        m_stream.reset();
    }

    SFilter& Filter() { return m_filter; }
    CEditorPage& Page() { return m_page; }
    CRandomUser& User() { return *m_user; }
    CRandomResponder& Responder() { return *m_responder; }
    const std::string& Folder() const { return m_folder.Path(); }

private:
    // A right click opens the editor's menu where no control takes it: one of the corners, else
    // a point found at random; the menu is dismissed.
    bool FindMenuPoint() {
        const int width = m_page.GetWidth();
        const int height = m_page.GetHeight();
        std::vector<POINT> candidates = {{width - 2, height - 2}, {1, height - 2}, {width - 2, 1}, {1, 1}, {1, 40}};
        for (int attempt = 0; attempt < 40; ++attempt)
            candidates.push_back(POINT{m_context.random.Below(width), m_context.random.Below(height)});
        for (const POINT& point : candidates) {
            m_responder->ChooseNextMenuItem("Undo", false);
            m_user->RightClick(point);
            Frame();
            if (m_responder->TakeDirectedOutcome().has_value()) {
                m_menuPoint = point;
                return true;
            }
        }
        return m_context.Check(false, "no right click on the editor opened the editor's menu");
    }

    SCase& m_context;
    CCaseFolder m_folder;
    CRecordedShell m_shell;
    SFilter m_filter;
    std::unique_ptr<CStreamRig> m_stream;
    std::unique_ptr<CEditorRig> m_rig;
    std::shared_ptr<CRandomResponder> m_responder;
    std::optional<CModalResponderScope> m_scope;
    CEditorPage m_page;
    std::unique_ptr<CRandomUser> m_user;
    POINT m_menuPoint{};
};

// The first byte where two states differ, with a little of both around it.
std::string DescribeDifference(const std::vector<BYTE>& first, const std::vector<BYTE>& now) {
    std::size_t at = 0;
    while (at < first.size() && at < now.size() && first[at] == now[at])
        ++at;
    const auto excerpt = [at](const std::vector<BYTE>& bytes) {
        const std::size_t begin = at > 40 ? at - 40 : 0;
        std::string text;
        for (std::size_t i = begin; i < bytes.size() && i < at + 40; ++i)
            text += bytes[i] >= 32 && bytes[i] < 127 ? static_cast<char>(bytes[i]) : '.';
        return text;
    };
    return "the states differ from byte " + std::to_string(at) + " (" + std::to_string(first.size()) + " and " +
           std::to_string(now.size()) + " bytes): first \"" + excerpt(first) + "\", now \"" + excerpt(now) + "\"";
}

} // namespace

// ---------------------------------------------------------------------------------------------
// A random user.

void RunEditorUser(SCase& context) {
    CUserAtEditor user(context);
    if (!user.Open(false))
        return;
    user.Responder().AddKnownFile(context.module.GetPath() + " data/Skins/default.xml");
    std::vector<BYTE> first;
    if (!context.CheckResult(S_OK, SaveState(user.Filter().base.Get(), first), "saving the first state"))
        return;
    // The momentary parameters (the reset buttons) act on each edge and make no undo step by design;
    // the host puts their first values back before it compares.
    std::vector<std::pair<DWORD, float>> momentary;
    const auto& infos = PluginsFilters::GetSondrelMultiParamsInfo();
    for (int index = 0; index < infos.GetCount(); ++index)
        if (infos.GetAt(index)->GetType() == Orvik::DataModel::Objects::kParamTypeTrigger)
            momentary.emplace_back(1 + index, user.Filter().Get(static_cast<DWORD>(1 + index)));
    const int events = context.options.full ? 400 : 40;
    for (int event = 0; event < events && !context.Failed(); ++event) {
        user.Step("event " + std::to_string(event) + " of the random user");
        const std::string what = user.User().Act();
        if (!user.CheckRanges("after " + what) || !user.CheckNothingPending("after " + what))
            return;
        if (context.random.Chance(20)) {
            const char* step = context.random.Chance(60) ? "Undo" : "Redo";
            if (user.ChooseFromMenu(step).value_or(false))
                ++context.report.undoSteps;
            if (context.Failed() || !user.CheckRanges(std::string("after ") + step))
                return;
        }
    }
    user.User().LetGo();
    // Undo everything: the first state again. Each step of the history is one change at most, so
    // the steps are bounded by the events and the menu's answers.
    const int maxSteps = 2 * (events + static_cast<int>(user.Responder().Answers())) + 2;
    int steps = 0;
    for (; steps <= maxSteps && !context.Failed(); ++steps) {
        const std::optional<bool> undone = user.ChooseFromMenu("Undo");
        if (!undone.value_or(false))
            break;
        ++context.report.undoSteps;
    }
    if (context.Failed() ||
        !context.Check(steps <= maxSteps, "\"Undo\" is still offered after " + std::to_string(maxSteps) + " steps"))
        return;
    for (const auto& [index, value] : momentary)
        user.Filter().params->SetParam(index, value);
    for (int frame = 0; frame < 4; ++frame)
        user.Frame();
    std::vector<BYTE> now;
    if (!context.CheckResult(S_OK, SaveState(user.Filter().base.Get(), now), "saving the state after undoing"))
        return;
    ++context.report.stateTrips;
    if (!context.Check(now == first,
                       "after " + std::to_string(steps) + " undo steps, " + DescribeDifference(first, now)))
        return;
    user.CheckNothingPending("at the end");
}

// ---------------------------------------------------------------------------------------------
// Skins and 3D.

void RunEditorSkins(SCase& context) {
    CUserAtEditor user(context);
    if (!user.Open(true))
        return;
    const std::string defaultSkin = context.module.GetPath() + " data/Skins/default.xml";
    const std::string skin3D = user.Folder() + "/validation-3d.xml";
    std::ofstream(skin3D) << k3DSkin;
    const std::string skins[] = {defaultSkin, skin3D};
    const int width = user.Page().GetWidth();
    const int height = user.Page().GetHeight();
    const int rounds = context.options.full ? 200 : 16;
    for (int round = 0; round < rounds && !context.Failed(); ++round) {
        std::string what;
        switch (context.random.Below(4)) {
        case 0: { // the preset's own skin, one of the two
            const std::string& skin = skins[static_cast<std::size_t>(context.random.Below(2))];
            user.Responder().ChooseNextFile(skin);
            what = "the preset's skin " + skin;
            if (user.ChooseFromMenu("Set Preset Skin...").value_or(false))
                ++context.report.skinSwitches;
            break;
        }
        case 1: // back to the global skin, when the preset has its own
            what = "the global skin";
            if (user.ChooseFromMenu("Use Global Skin").value_or(false))
                ++context.report.skinSwitches;
            break;
        case 2: { // the host resizes the page
            const int newWidth = 160 + context.random.Below(width + 200);
            const int newHeight = 120 + context.random.Below(height + 200);
            what = "resizing to " + std::to_string(newWidth) + " x " + std::to_string(newHeight);
            context.Check(user.Page().Resize(newWidth, newHeight), what + " was refused");
            break;
        }
        default: { // the state saved and loaded again: the skin it names comes back
            std::vector<BYTE> state;
            what = "the state saved and loaded";
            if (context.CheckResult(S_OK, SaveState(user.Filter().base.Get(), state), "saving the state"))
                context.CheckResult(S_OK, LoadState(user.Filter().base.Get(), state), "loading the state");
            ++context.report.stateTrips;
            break;
        }
        }
        for (int frame = 1 + context.random.Below(6); frame > 0 && !context.Failed(); --frame)
            user.Frame();
        if (context.Failed())
            return;
        if (!context.Check(user.Responder().ErrorBoxes() == 0,
                           "after " + what + ", an error box: " + user.Responder().LastBoxText()) ||
            !user.CheckRanges("after " + what) || !user.CheckNothingPending("after " + what))
            return;
    }
    // The 3D skin shows in the end, named by the about box.
    user.Responder().ChooseNextFile(skin3D);
    if (!user.ChooseFromMenu("Set Preset Skin...").value_or(false) || !user.ChooseFromMenu("About").value_or(false))
        return;
    if (!context.Check(user.Responder().LastBoxText().find(std::string("Skin: ") + k3DSkinName) != std::string::npos,
                       "the 3D skin was chosen, yet the about box tells: " + user.Responder().LastBoxText()))
        return;
    for (int frame = 0; frame < 4; ++frame)
        user.Frame();
    // The software GL drew the view: its grid's light lines on the view's dark background.
    std::string error;
    const std::optional<Platform::Desktop::SImage> image = user.Page().Capture(error);
    if (!context.Check(image.has_value(), "capturing the editor: " + error))
        return;
    int lit = 0;
    for (int y = k3DViewTop; y < std::min(image->height, k3DViewTop + k3DViewHeight); ++y)
        for (int x = k3DViewLeft; x < std::min(image->width, k3DViewLeft + k3DViewWidth); ++x) {
            const COLORREF colour = image->At(x, y);
            lit += GetRValue(colour) > kLitLevel && GetGValue(colour) > kLitLevel && GetBValue(colour) > kLitLevel;
        }
    context.Check(lit >= kLeastLitPixels, "the 3D view shows " + std::to_string(lit) + " pixels of its grid");
}

} // namespace SondrelHost
