// The plug-in's editor: a skin window inside a plain child window of the host's window, the actions
// that skins and the menu run, the choice of the skin (the preset's own or the global one, with
// its fallbacks) and the editor's part of the preset document.
#pragma once

#include "Orvik/Audio/Plugin/PluginGUI.h"
#include "Orvik/Audio/Plugin/SkinLoadReport.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/DataModel/Objects/ActionWrapper.h"
#include "Orvik/GUI/ContainerWidgets.h"
#include "Orvik/Serialization/DataStream.h"
#include "Orvik/Serialization/HistoryManager.h"
#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/SkinEngine/SkinWindow.h"
#include "Orvik/System/CriticalSection.h"

#include <atomic>
#include <memory>

namespace Orvik::Audio::Plugin {

// Threads. The windows, the skin, its modal boxes and dialogs belong to the thread that opened the
// editor (the host's user-interface thread); the filter's thread calls SetConnections and deletes
// the editor, and any thread may save or restore the state. One lock (the editor lock) serialises
// SetConnections, Open, Close, Serialize, DeSerialize and the destructor's window steps, and no
// thread ever waits for another while holding it: a call from another thread while the editor has
// a native window decides under the lock, lets it go, and hands the whole operation (lock, work,
// unlock) to the window's thread with InvokeSync; the operation checks there again whether the
// window still exists. Nothing that runs on the window's thread waits for the filter's lock, which
// host state saves and loads hold around Serialize and DeSerialize (the widgets reach the
// parameters through their unlocked value fields). Show, SetRectangle, Redraw and GetSize take no
// lock and come from the window's thread only.
//
// Creating the editor makes no window and starts no thread, so filters that are never shown stay
// cheap; SetConnections with null may come any number of times.
class CAudioPluginSkinGUI : public virtual IPluginGUI, public IConstSkinLoadReport {
public:
    // The actions the editor owns for its whole life, in the order of its action table.
    enum EAction : int {
        kMenuAction,
        kLoadPresetAction,
        kSavePresetAction,
        kAboutAction,
        kManualAction,
        kWebsiteAction,
        kMIDIResetAction,
        kLegalAction,
        kActionsCount
    };

    // `installDataFolder`: where the skins of the installation lie (skin paths inside it are
    // stored relative to it); null takes the data folder beside the module that holds this code.
    explicit CAudioPluginSkinGUI(const char* installDataFolder = nullptr);
    ~CAudioPluginSkinGUI() override;
    CAudioPluginSkinGUI(const CAudioPluginSkinGUI&) = delete;
    CAudioPluginSkinGUI& operator=(const CAudioPluginSkinGUI&) = delete;

    // IIdleListener: the editor has no idle work.
    void OnIdle() override {}

    // IPluginGUI.
    void SetConnections(const IPluginGUIConnections* connections) override;
    // False for a null parent, or when the editor's window cannot be made in it; true whatever
    // came of the skin (its failures have their own messages).
    bool Open(HWND parent) override;
    void Close() override;
    void Show(bool show) override;
    void SetRectangle(const RECT& rectangle) override;
    void Redraw() override;
    Core::C2DSize& GetSize(Core::C2DSize& size) const override;
    const char* GetTitle() const override { return ""; }
    HWND GetWindowHandle() const override { return m_outerWindow.GetHandle(); }
    Core::IEventProvider& GetSizeChangedEvent() override { return m_sizeChangedEvent; }
    Core::IEventProvider& GetStateChangedEvent() override { return m_stateChangedEvent; }
    float GetOpacity() const override;
    // The skin window's loaded event.
    Core::IEventProvider& GetSkinWindowEvent() override;

    // The AND of the editor's writes and the skin window's.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Always true: documents of older versions lack values, which keep the editor's.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // "useDefault", then "skinFile" (relative to the installation data folder when inside it)
    // only for a preset's own skin, then the skin window's "version" and "state".
    virtual bool SerializeState(Serialization::IWriteDataStream& stream) const;
    // A missing value keeps the member. While the editor is open the skin is reloaded when the
    // choice changed (a failed reload goes through the fallbacks of ChooseAndLoadSkin), before the
    // skin window reads its own state, which then applies to the skin now loaded.
    virtual bool DeSerializeState(const Serialization::IReadDataStream& stream);

    // One load of the skin file: the old skin goes, the first pass tells what the skin refers
    // to, the plug-in, the actions and the models' objects the skin names are exposed to the skin
    // model, then the second pass builds the skin inside the editor's window.
    bool LoadSkin();
    // The skin choice with its fallbacks and messages: the chosen skin, the file dialog, the
    // global skin, the factory default skin. True when a skin is on screen.
    bool ChooseAndLoadSkin();
    // The file dialog, again after each file that does not load; false when the user cancels.
    bool ChooseSkinFile();
    // The menu's "Use Global Skin" and "Set Preset Skin...".
    void UseGlobalSkin();
    void SetPresetSkin();
    // The menu's "Global Settings..." and "Preset Settings...": the settings dialog over working
    // copies, modal on the skin window's thread, applied only when the user accepts. Each does
    // nothing without its object (the global settings; the MIDI controller).
    void EditGlobalSettings();
    void EditPresetSettings();
    // The preset's flags of following the global MIDI input (output) settings are cleared, but
    // only by a change the user makes in the skin (a gesture under way).
    void ClearUseGlobalInputCCs();
    void ClearUseGlobalOutputCCs();

    // IConstSkinLoadReport: the skin window's record of its loads. Read on the window's thread.
    const CoreUtilities::CMemMessageLog& GetSkinMessages() const override { return m_skinWindow.GetLoadMessages(); }
    const char* GetChosenSkinFile() const override { return m_skinWindow.GetFirstTriedSkin(); }
    const char* GetShownSkinFile() const override;

    bool IsUsingGlobalSkin() const { return m_useGlobalSkin; }
    const char* GetSkinFile() const { return m_skinFile.GetText(); }
    const char* GetInstallDataFolder() const { return m_installDataFolder.GetText(); }
    SkinEngine::CGUISkinWindow& GetSkinWindow() { return m_skinWindow; }
    const DataModel::Objects::IConstAction& GetAction(EAction action) const;
    // Null while the connections name no history manager.
    const DataModel::Objects::IConstAction* GetUndoAction() const { return m_undoAction.get(); }
    const DataModel::Objects::IConstAction* GetRedoAction() const { return m_redoAction.get(); }
    const IPluginGUIConnections& GetConnections() const { return m_connections; }

protected:
    // What the actions run; the menu and its commands.
    virtual void ShowMenu();
    virtual void LoadPresetFile();
    virtual void SavePresetFile();
    virtual void ShowAbout();
    virtual void OpenManual();
    virtual void CheckForUpdates();
    virtual void ResetPresetMIDISettings();
    virtual void OpenLegalFolder();
    // The menu's "Get More Skins" and its factory presets; an index out of range does nothing.
    virtual void GetMoreSkins();
    virtual void LoadFactoryPreset(int index);

private:
    using CAsyncEditorAction = DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginSkinGUI>;
    using CEditorAction = DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI>;
    using CHistoryAction = DataModel::Objects::TConstAsyncActionWrapper<Serialization::IHistoryManager>;
    using CListener = Core::TCommand<CAudioPluginSkinGUI>;

    // The steps of the skin choice (ChooseAndLoadSkin's table).
    bool LoadChosenSkin();
    bool ChooseAfterFailure();
    bool FallBackToGlobalSkin();
    bool FallBackToDefaultSkin();

    void ReadGlobalSkinFile();
    void ReadDefaultSkinFile();
    void StoreGlobalSkin(const char* path);
    // A reload that failed goes through the fallbacks, so that the editor keeps a skin whenever
    // one of them loads.
    void ReloadSkin();
    void StoreUndoStep();
    void ShowMessage(const char* text, const char* caption, bool error);
    // The maker's pages: the product description's comment, then `path` and "?plugin".
    void OpenMakerPage(const char* path);

    void ReplaceConnections(const IPluginGUIConnections* connections);
    void DestroyWindows();
    // Runs `operation` under the editor lock on the thread that owns the editor's windows (see
    // the class comment); inline while there is no window.
    template <class Operation> void RunOnWindowThread(Operation&& operation) const;
    bool IsOnWindowThread() const;

    void OnSkinWindowSizeChanged();
    void NotifySizeChanged() { m_sizeChangedEvent.Notify(); }
    void NotifyStateChanged() { m_stateChangedEvent.Notify(); }
    void OnOuterWindowDestroyed();
    void SetFlagFromSkinGesture(Core::TIValue<bool>* flag);

    bool m_useGlobalSkin = true;
    Core::CCharString m_skinFile;
    Core::CCharString m_installDataFolder;
    CListener m_sizeListener{this, &CAudioPluginSkinGUI::OnSkinWindowSizeChanged};
    CListener m_sizeNotifier{this, &CAudioPluginSkinGUI::NotifySizeChanged};
    Core::CEventProvider m_sizeChangedEvent;
    Core::CEventProvider m_stateChangedEvent;
    CListener m_stateNotifier{this, &CAudioPluginSkinGUI::NotifyStateChanged};
    SkinEngine::CGUISkinWindow m_skinWindow;
    GUI::CIsolationWidget m_outerWindow;
    CGUIConnections m_connections;
    CAsyncEditorAction m_menuAction;
    CAsyncEditorAction m_loadPresetAction;
    CEditorAction m_savePresetAction;
    CEditorAction m_aboutAction;
    CEditorAction m_manualAction;
    CEditorAction m_websiteAction;
    CEditorAction m_midiResetAction;
    CEditorAction m_legalAction;
    CListener m_inputFlagCommand{this, &CAudioPluginSkinGUI::ClearUseGlobalInputCCs};
    CListener m_outputFlagCommand{this, &CAudioPluginSkinGUI::ClearUseGlobalOutputCCs};
    std::unique_ptr<CHistoryAction> m_undoAction;
    std::unique_ptr<CHistoryAction> m_redoAction;
    mutable System::CCriticalSection m_lock;
    Serialization::CMemDataObject m_presetDialogState;
    Serialization::CMemDataObject m_globalDialogState;
    // The thread that owns the editor's windows, 0 while it has none; read by other threads.
    std::atomic<DWORD> m_windowThread{0};
    // While ShowMenu runs its menu: a second "OpenMenu" queued meanwhile (a double click) runs
    // inside that menu's modal loop and shows nothing.
    bool m_menuOpen = false;
    CListener m_outerDestroyedListener{this, &CAudioPluginSkinGUI::OnOuterWindowDestroyed};
};

} // namespace Orvik::Audio::Plugin
