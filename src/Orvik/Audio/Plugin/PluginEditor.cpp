// The plug-in's editor: construction with its actions, the connections, the editor's window in the
// host's window, the editor's state and the thread rule of the editor lock.
#include "Orvik/Audio/Plugin/PluginEditor.h"

#include "Orvik/Audio/Plugin/AudioPluginDllFilePaths.h"
#include "Orvik/Audio/Plugin/AudioPluginModel.h"
#include "Orvik/Core/AutoLock.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/GUI/WindowFunctions.h"

namespace Orvik::Audio::Plugin {

namespace {

// The names the action infos show in menus; the menu and the MIDI reset show none.
constexpr const char* kLoadPresetName = "Load Preset...";
constexpr const char* kSavePresetName = "Save Preset...";
constexpr const char* kAboutName = "About";
constexpr const char* kManualName = "User Manual";
constexpr const char* kWebsiteName = "Check for Updates";
constexpr const char* kLegalName = "Legal Information";
constexpr const char* kUndoName = "Undo";
constexpr const char* kRedoName = "Redo";

// The editor's values in the preset document.
constexpr const char* kUseGlobalSkinName = "useDefault";
// Written only while the global skin is off, as a path relative to the install data folder; in
// memory the path is absolute.
constexpr const char* kSkinFileName = "skinFile";

// An operation handed to the window's thread: it takes the editor lock there, so the caller waits
// for it with nothing held.
template <class Operation> class TLockedOperation : public virtual Core::ICommand {
public:
    // Keeps references only, so the lock and the operation must outlive the command.
    // RunOnWindowThread builds it on its own stack, which holds because it waits for the call to
    // end.
    TLockedOperation(Core::ILock& lock, Operation& operation) : m_lock(lock), m_operation(operation) {}
    void Execute() override {
        Core::CAutoLock lock(&m_lock);
        m_operation();
    }

private:
    Core::ILock& m_lock;
    Operation& m_operation;
};

// The pointer starts as null, so Attach still gets a defined value if the call leaves it
// untouched.
Core::CCharString DefaultInstallDataFolder() {
    char* folder = nullptr;
    GetPluginDataFolder(folder);
    Core::CCharString text;
    text.Attach(folder);
    return text;
}

} // namespace

// A null folder selects the default one. The menu and load actions take the skin window's thread
// invoker here, so m_skinWindow must be declared before them in the class; members are constructed
// in declaration order, whatever the order of this list.
CAudioPluginSkinGUI::CAudioPluginSkinGUI(const char* installDataFolder)
    : m_installDataFolder(installDataFolder != nullptr ? Core::CCharString(installDataFolder)
                                                       : DefaultInstallDataFolder()),
      m_menuAction(this, &m_skinWindow.GetThreadInvoker(), &CAudioPluginSkinGUI::ShowMenu),
      m_loadPresetAction(this, &m_skinWindow.GetThreadInvoker(), &CAudioPluginSkinGUI::LoadPresetFile),
      m_savePresetAction(this, &CAudioPluginSkinGUI::SavePresetFile),
      m_aboutAction(this, &CAudioPluginSkinGUI::ShowAbout), m_manualAction(this, &CAudioPluginSkinGUI::OpenManual),
      m_websiteAction(this, &CAudioPluginSkinGUI::CheckForUpdates),
      m_midiResetAction(this, &CAudioPluginSkinGUI::ResetPresetMIDISettings),
      m_legalAction(this, &CAudioPluginSkinGUI::OpenLegalFolder) {
    m_skinWindow.GetStateChangedEvent().AddListener(m_stateNotifier);
    m_skinWindow.SetContextCommand(&m_menuAction);
    m_loadPresetAction.GetWritableInfo().SetName(kLoadPresetName);
    m_savePresetAction.GetWritableInfo().SetName(kSavePresetName);
    m_manualAction.GetWritableInfo().SetName(kManualName);
    m_websiteAction.GetWritableInfo().SetName(kWebsiteName);
    m_legalAction.GetWritableInfo().SetName(kLegalName);
    m_aboutAction.GetWritableInfo().SetName(kAboutName);
}

// The teardown goes through RunOnWindowThread because windows belong to the thread that made them.
// The lambda tests the thread again, since it also runs on the calling thread when no window
// thread is left. The destroyed listener is removed last, so that a notification raised by
// DestroyHandle is still heard.
CAudioPluginSkinGUI::~CAudioPluginSkinGUI() {
    RunOnWindowThread([this] {
        m_skinWindow.GetStateChangedEvent().RemoveListener(&m_stateNotifier);
        m_skinWindow.GetSizeChangedEvent().RemoveListener(&m_sizeListener);
        if (IsOnWindowThread())
            m_outerWindow.DestroyHandle();
        ReplaceConnections(nullptr);
    });
    m_outerWindow.GetDestroyedEvent().RemoveListener(&m_outerDestroyedListener);
}

// Undo and redo are not reachable here: they exist only while a history manager is connected,
// whereas these actions live as long as the editor.
const DataModel::Objects::IConstAction& CAudioPluginSkinGUI::GetAction(EAction action) const {
    switch (action) {
    case kMenuAction:
        return m_menuAction;
    case kLoadPresetAction:
        return m_loadPresetAction;
    case kSavePresetAction:
        return m_savePresetAction;
    case kAboutAction:
        return m_aboutAction;
    case kManualAction:
        return m_manualAction;
    case kWebsiteAction:
        return m_websiteAction;
    case kMIDIResetAction:
        return m_midiResetAction;
    case kLegalAction:
    case kActionsCount:
        break;
    }
    // Also the answer for kActionsCount and for values outside the enumeration, so the reference
    // returned is valid for any argument.
    return m_legalAction;
}

// ---- The thread rule

bool CAudioPluginSkinGUI::IsOnWindowThread() const {
    // Zero stands for "no window", which no real thread id can equal. The single load makes both
    // tests see the same value even if the window goes in between.
    const DWORD thread = m_windowThread.load();
    return thread != 0 && thread == GetCurrentThreadId();
}

// Runs the operation once, under the editor lock, on one of three paths: directly when there is no
// window or this is its thread, by a synchronous call into the window's thread, or directly again
// when that call could not run. An operation that touches windows must therefore check
// IsOnWindowThread itself.
template <class Operation> void CAudioPluginSkinGUI::RunOnWindowThread(Operation&& operation) const {
    {
        // Decided under the lock: an Open in between could otherwise leave this thread working on
        // a live skin that belongs to another.
        Core::CAutoLock lock(&m_lock);
        // With a window on thread 12, a call from thread 12 runs here at once, while one from
        // thread 30 leaves the scope, releases the lock and goes on to the handover below.
        if (m_windowThread.load() == 0 || IsOnWindowThread()) {
            operation();
            return;
        }
    }
    // The window's thread may be waiting for the lock (Open, Close): hand it the whole operation
    // and wait with nothing held. The operation finds out there whether the window still exists.
    TLockedOperation<Operation> command(m_lock, operation);
    // The wait is what keeps the command and the caller's captured locals valid. The cast is
    // needed because this method is const and the invoker getter is not.
    if (const_cast<GUI::CIsolationWidget&>(m_outerWindow).GetThreadInvoker().InvokeSync(&command, false))
        return;
    // Nothing ran: the window or its thread has gone. Off the window's thread the operation
    // touches no window.
    Core::CAutoLock lock(&m_lock);
    operation();
}

// From here on RunOnWindowThread runs operations on the calling thread, and IsOnWindowThread is
// false for everyone until the next Open.
void CAudioPluginSkinGUI::OnOuterWindowDestroyed() { m_windowThread.store(0); }

// ---- Connections

void CAudioPluginSkinGUI::SetConnections(const IPluginGUIConnections* connections) {
    RunOnWindowThread([this, connections] { ReplaceConnections(connections); });
}

void CAudioPluginSkinGUI::DestroyWindows() {
    // Only the owning thread destroys windows; without windows there is nothing to destroy.
    if (!IsOnWindowThread())
        return;
    // The thread is tested once, before both calls: destroying the outer window can reset the
    // stored thread id, and a second test here would then skip the skin window.
    m_outerWindow.DestroyHandle();
    m_skinWindow.DestroyHandle();
}

// Order matters: the old model is unhooked while m_connections still leads to it, and the windows
// and history actions go before the connections they work with are replaced. A null argument stops
// after this teardown and leaves the editor unconnected.
void CAudioPluginSkinGUI::ReplaceConnections(const IPluginGUIConnections* connections) {
    if (IAudioPluginModel* model = m_connections.GetPluginModel()) {
        model->GetPersistentChangedEvent().RemoveListener(&m_skinWindow.GetPersistentChangeForwarder());
        model->GetNotifyingPersistentChangedEvent().RemoveListener(&m_skinWindow.GetChangedMarkCommand());
    }
    DestroyWindows();
    // The actions hold the old history manager's pointer, so they must be gone before CopyFrom
    // replaces the connections.
    m_redoAction.reset();
    m_undoAction.reset();
    m_connections.CopyFrom(connections);
    Serialization::IHistoryManager* history = m_connections.GetHistoryManager();
    m_skinWindow.SetHistoryManager(history);
    if (connections == nullptr)
        return;
    if (IAudioPluginModel* model = m_connections.GetPluginModel()) {
        model->GetPersistentChangedEvent().AddListener(m_skinWindow.GetPersistentChangeForwarder());
        model->GetNotifyingPersistentChangedEvent().AddListener(m_skinWindow.GetChangedMarkCommand());
    }
    // Without a history manager both actions stay null. Each is bound to the operation, the query
    // that tells whether it is possible, and the event that reports a change of that answer.
    if (history != nullptr) {
        using History = Serialization::IHistoryManager;
        System::IThreadInvoker* invoker = &m_skinWindow.GetThreadInvoker();
        m_undoAction = std::make_unique<CHistoryAction>(history, invoker, &History::Undo, &History::CanUndo,
                                                        &History::GetCanUndoChangedEvent);
        m_undoAction->GetWritableInfo().SetName(kUndoName);
        m_redoAction = std::make_unique<CHistoryAction>(history, invoker, &History::Redo, &History::CanRedo,
                                                        &History::GetCanRedoChangedEvent);
        m_redoAction->GetWritableInfo().SetName(kRedoName);
    }
    ReadGlobalSkinFile();
}

// ---- The editor's window

bool CAudioPluginSkinGUI::Open(HWND parent) {
    // Either moves the existing windows to the new parent or builds them afresh; the calling
    // thread becomes the window's thread only in the second case. False means a null or unusable
    // parent, or a failed creation.
    if (parent == nullptr)
        return false;
    Core::CAutoLock lock(&m_lock);
    GUI::IWidget* parentWidget = GUI::WidgetFromHandle(parent);
    if (parentWidget == nullptr)
        return false;
    // Both handles are needed: if just one window is left, the code below starts again from a new
    // outer window.
    if (m_outerWindow.HasHandle() && m_skinWindow.HasHandle()) {
        // The opacity is the top-level window's, which changes with the parent: read it before.
        const float opacity = m_skinWindow.GetOpacity();
        GUI::ReparentWindow(m_outerWindow.GetHandle(), parent);
        m_outerWindow.SetSize(m_skinWindow.GetSize());
        m_skinWindow.SetOpacity(opacity);
        return true;
    }
    m_outerWindow.DestroyHandle();
    m_outerWindow.SetPosition(Core::C2DPoint(0, 0));
    m_outerWindow.Show(false);
    if (!m_outerWindow.Create(*parentWidget))
        return false;
    // Removing before adding keeps one registration however often the editor is opened; the size
    // listener below follows the same pattern.
    m_outerWindow.GetDestroyedEvent().RemoveListener(&m_outerDestroyedListener);
    m_outerWindow.GetDestroyedEvent().AddListener(m_outerDestroyedListener);
    // Set only once the window exists. Other threads now hand their operations to this one, and
    // ReloadSkin becomes possible in DeSerializeState.
    m_windowThread.store(GetCurrentThreadId());
    m_skinWindow.GetSizeChangedEvent().RemoveListener(&m_sizeListener);
    m_skinWindow.GetSizeChangedEvent().AddListener(m_sizeListener);
    ChooseAndLoadSkin();
    // The skin is loaded first because its window's size decides that of the outer one.
    m_outerWindow.SetSize(m_skinWindow.GetSize());
    m_outerWindow.BringToFront();
    if (Serialization::IHistoryManager* history = m_connections.GetHistoryManager())
        history->UpdateState();
    return true;
}

// The size listener goes first, so that teardown sends no size change to the outer window.
// Connections and skin choice stay, ready for another Open.
void CAudioPluginSkinGUI::Close() {
    Core::CAutoLock lock(&m_lock);
    m_skinWindow.GetSizeChangedEvent().RemoveListener(&m_sizeListener);
    m_outerWindow.DestroyHandle();
}

void CAudioPluginSkinGUI::Show(bool show) {
    if (m_skinWindow.IsVisible() != show)
        m_outerWindow.Show(show);
}

// The rectangle's right and bottom are exclusive: left 10, top 20, right 410, bottom 320 gives
// position (10, 20) and size 400 by 300. The skin window takes only the size, as its position is
// relative to the outer window.
void CAudioPluginSkinGUI::SetRectangle(const RECT& rectangle) {
    const Core::C2DSize size(rectangle.right - rectangle.left, rectangle.bottom - rectangle.top);
    m_outerWindow.SetPosition(Core::C2DPoint(rectangle.left, rectangle.top));
    m_outerWindow.SetSize(size);
    m_skinWindow.SetSize(size);
}

void CAudioPluginSkinGUI::Redraw() {
    m_outerWindow.InvalidateWindowRectangle(m_outerWindow.GetClientRectangle(), true);
}

// Fills the caller's object and returns that same object.
Core::C2DSize& CAudioPluginSkinGUI::GetSize(Core::C2DSize& size) const {
    size = const_cast<SkinEngine::CGUISkinWindow&>(m_skinWindow).GetSize();
    return size;
}

float CAudioPluginSkinGUI::GetOpacity() const {
    return const_cast<SkinEngine::CGUISkinWindow&>(m_skinWindow).GetOpacity();
}

const char* CAudioPluginSkinGUI::GetShownSkinFile() const {
    auto& window = const_cast<SkinEngine::CGUISkinWindow&>(m_skinWindow);
    return window.IsSkinLoaded() ? window.GetSkinPath() : "";
}

Core::IEventProvider& CAudioPluginSkinGUI::GetSkinWindowEvent() { return *m_skinWindow.GetSkinLoadedEvent(); }

void CAudioPluginSkinGUI::OnSkinWindowSizeChanged() {
    if (!m_skinWindow.HasHandle())
        return;
    m_outerWindow.SetSize(m_skinWindow.GetSize());
    // The host hears of the new size only after the skin window's own handling of it is over.
    m_skinWindow.GetThreadInvoker().InvokeAsync(&m_sizeNotifier, false);
}

// ---- State

bool CAudioPluginSkinGUI::Serialize(Serialization::IWriteDataStream& stream) const {
    bool result = false;
    // Capturing the local result by reference works because RunOnWindowThread returns only after
    // the operation has run.
    RunOnWindowThread([this, &stream, &result] { result = SerializeState(stream); });
    return result;
}

// Answers true whatever was read; a skin flag or file missing from the stream keeps its present
// value.
bool CAudioPluginSkinGUI::DeSerialize(const Serialization::IReadDataStream& stream) {
    RunOnWindowThread([this, &stream] { DeSerializeState(stream); });
    return true;
}

bool CAudioPluginSkinGUI::SerializeState(Serialization::IWriteDataStream& stream) const {
    bool result = stream.WriteBool(kUseGlobalSkinName, m_useGlobalSkin);
    if (!m_useGlobalSkin) {
        Core::CCharString path(m_skinFile);
        path.MakeRelativePath(m_installDataFolder.GetText());
        // The write stands left of the &&, so it is made even after an earlier failure; the skin
        // window's state below is written the same way.
        result = stream.WriteString(kSkinFileName, path.GetText()) && result;
    }
    return m_skinWindow.Serialize(stream) && result;
}

// Remembers the old choice, reads the new one, and reloads the skin only if the flag or the file
// differs.
bool CAudioPluginSkinGUI::DeSerializeState(const Serialization::IReadDataStream& stream) {
    const bool previousUseGlobal = m_useGlobalSkin;
    const Core::CCharString previousFile(m_skinFile);
    bool useGlobal = m_useGlobalSkin;
    if (stream.ReadBool(kUseGlobalSkinName, useGlobal)) {
        m_useGlobalSkin = useGlobal;
        char* text = nullptr;
        // The file is read only when the flag is off, matching what SerializeState writes.
        if (!useGlobal && stream.ReadString(kSkinFileName, text)) {
            Core::CCharString path;
            path.Attach(text);
            path.MakeAbsolutePath(m_installDataFolder.GetText());
            m_skinFile = path;
        }
    }
    // Comes before the comparison, so that a file name changed by this call counts as a
    // difference.
    if (m_useGlobalSkin)
        ReadGlobalSkinFile();
    // Off the window's thread only the fields change; Open chooses and loads the skin later.
    if (IsOnWindowThread() && (m_useGlobalSkin != previousUseGlobal || !(m_skinFile == previousFile)))
        ReloadSkin();
    // Read after any reload, so that the state reaches the skin now in place.
    m_skinWindow.DeSerialize(stream);
    return true;
}

// ---- The skin flags of the MIDI settings

void CAudioPluginSkinGUI::SetFlagFromSkinGesture(Core::TIValue<bool>* flag) {
    // The flag is cleared only during a capture in the skin, so changes arriving outside a gesture
    // leave it alone. A null flag is ignored.
    if (flag != nullptr && m_skinWindow.GetSkinData()->IsCapturing())
        flag->SetValue(false);
}

void CAudioPluginSkinGUI::ClearUseGlobalInputCCs() { SetFlagFromSkinGesture(m_connections.GetUseGlobalInputCCs()); }

void CAudioPluginSkinGUI::ClearUseGlobalOutputCCs() { SetFlagFromSkinGesture(m_connections.GetUseGlobalOutputCCs()); }

} // namespace Orvik::Audio::Plugin
