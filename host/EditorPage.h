// The plug-in's editor as a music host shows it: the filter's property page made through the
// module's class factory, given a site of the host's own and the filter, measured, activated in a
// headless top-level window of the host's user-interface thread and run frame by frame on the
// desktop clock; and the host's modal responder, which answers every modal request as Escape does
// and prints its text, so that a failing editor is seen instead of waiting for a user.
#pragma once

#include "PluginModule.h"

#include "Orvik/Audio/Plugin/PluginGUI.h"
#include "Platform/Desktop.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SondrelHost {

// The page's clock: one editor frame is one tick of the property page.
inline constexpr int kEditorFrameMilliseconds = 50;

// The host's page site; it records the statuses the page tells it (dirty 1, clean 4, size changed
// 0x10000000), in order.
class CHostPageSite;

// The orders in which a host closes the page.
enum class EPageClosing {
    DeactivateFirst,     // Deactivate, SetObjects(0), SetPageSite(NULL), release
    ObjectsWhileActive,  // SetObjects(0) while still active, SetPageSite(NULL), release
    ReleasedWithSite,    // Deactivate, SetObjects(0), released without SetPageSite(NULL)
    ReleasedWhileActive, // released while active, still holding the filter and the site
};

// The filter's editor, null when the filter has none (or answers no IDXCustomData).
Orvik::Audio::Plugin::IPluginGUI* FilterEditor(IBaseFilter* filter);

class CEditorPage {
public:
    CEditorPage();
    // Closes the page when it is still open.
    ~CEditorPage();
    CEditorPage(const CEditorPage&) = delete;
    CEditorPage& operator=(const CEditorPage&) = delete;

    // Gets the filter's property page through `module`'s class factory, gives it the site and the
    // filter, measures the editor and shows it, active, in a window of its size made on the
    // calling thread. False with a one-line reason; nothing stays open then.
    bool Open(CPluginModule& module, IBaseFilter* filter, std::string& error);
    // The page hidden and shown again in the same window, as a host does when the user switches
    // pages: Deactivate closes the editor (its skin window destroyed), Activate opens it again (the
    // skin chosen and loaded afresh) and shows it. Activate answers false with a one-line reason
    // and closes the page.
    void Deactivate();
    bool Activate(std::string& error);
    // The editor moved to a new size, as a host resizes its page: the window first, then the page.
    // False when the page is not active or refuses.
    bool Resize(int width, int height);
    // One frame: the desktop clock moves on by a frame and the calling thread's messages run at
    // each due time (the page's tick, the editor's timers and repaints).
    static void RunFrame();
    // The editor's pixels as they show now; nothing with the reason in `error`.
    std::optional<Platform::Desktop::SImage> Capture(std::string& error) const;
    // Deactivate, the filter taken back, the site taken back, the page released, the window gone.
    void Close() { Close(EPageClosing::DeactivateFirst); }
    // The page closed in that order, then the window gone.
    void Close(EPageClosing order);

    bool IsOpen() const { return m_page != nullptr; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    HWND GetWindow() const { return m_window; }
    std::vector<DWORD> GetStatuses() const;

private:
    IPropertyPage* m_page = nullptr;
    CHostPageSite* m_site = nullptr; // one reference held
    HWND m_window = nullptr;
    bool m_active = false;
    int m_width = 0;
    int m_height = 0;
};

// The editor's skin replaced for this run only. Use hands the filter's editor `skinFile` (an
// absolute path) as a preset's own skin, through the state a preset document gives it ("useDefault"
// false and "skinFile"), so that the editor's skin choice loads it, with its fallbacks, when the
// page opens the editor; call it before the page opens. Restore, once the page has closed, gives
// the editor back the choice it had, so that a state saved after the run names the skin it named
// before.
class CSkinOfTheRun {
public:
    // False with a one-line reason when the filter has no editor.
    bool Use(IBaseFilter* filter, const std::string& skinFile, std::string& error);
    void Restore();

private:
    void GiveSkinChoice(bool useGlobalSkin, const std::string& skinFile);

    Orvik::Audio::Plugin::IPluginGUI* m_editor = nullptr; // the filter's, while used
    bool m_usedGlobalSkin = true;
    std::string m_previousFile; // the preset's own skin, as the editor wrote it
};

// The messages of the skin reader and the skin model while the filter's editor chose its skin,
// one line each with its level ("Error", "Warning" or "Information"), in logging order; and the
// skin files chosen and shown (empty: no skin). False with a one-line reason when the editor
// gives no report.
struct SSkinReport {
    std::vector<std::string> lines;
    std::string chosenFile;
    std::string shownFile;
};
bool ReadSkinReport(IBaseFilter* filter, SSkinReport& report, std::string& error);

// Answers every modal request as Escape does and prints its text on `err`; counts the error
// boxes.
class CHostModalResponder : public Platform::Desktop::IModalResponder {
public:
    CHostModalResponder(const char* programName, std::FILE* err) : m_programName(programName), m_err(err) {}

    std::optional<int> AnswerMessageBox(const Platform::Desktop::SMessageBoxRequest& request) override;
    std::optional<Platform::Desktop::SFileAnswer>
    AnswerFileDialog(const Platform::Desktop::SFileDialogRequest& request) override;
    std::optional<Platform::Desktop::MenuAnswer> AnswerMenu(const Platform::Desktop::SMenuRequest& request) override;

    int GetErrorBoxes() const { return m_errorBoxes.load(); }

private:
    const char* m_programName;
    std::FILE* m_err;
    std::atomic<int> m_errorBoxes{0}; // several inputs' instances stream on their own threads
};

// Installs a responder for its lifetime and puts the previous one back after it.
class CModalResponderScope {
public:
    explicit CModalResponderScope(std::shared_ptr<Platform::Desktop::IModalResponder> responder)
        : m_previous(Platform::Desktop::SetModalResponder(std::move(responder))) {}
    ~CModalResponderScope() { Platform::Desktop::SetModalResponder(m_previous); }
    CModalResponderScope(const CModalResponderScope&) = delete;
    CModalResponderScope& operator=(const CModalResponderScope&) = delete;

private:
    std::shared_ptr<Platform::Desktop::IModalResponder> m_previous;
};

} // namespace SondrelHost
