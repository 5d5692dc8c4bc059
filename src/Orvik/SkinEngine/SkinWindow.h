// The native child window in which a skin lives: it reads the skin while its window is created,
// keeps the skin model's persistent values across unloads, refreshes the skin from one shared
// timer (the window's own or a worker thread's) and sets its owner window's opacity.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/GUI/ContainerWidgets.h"
#include "Orvik/GUI/ForwardingTargets.h"
#include "Orvik/Graphics/2DGraphics.h"
#include "Orvik/Serialization/HistoryManager.h"
#include "Orvik/Serialization/Serializable.h"
#include "Orvik/SkinEngine/SkinModel.h"
#include "Orvik/SkinEngine/SkinModelExposure.h"
#include "Orvik/SkinEngine/SkinParser.h"
#include "Orvik/SkinEngine/UILoadDriver.h"
#include "Orvik/SkinEngine/UISkinData.h"
#include "Orvik/System/ThreadInvokerSerializer.h"
#include "Orvik/System/ThreadedTimer.h"
#include "Orvik/System/TimerSerializer.h"

#include <atomic>

namespace Orvik::SkinEngine {

// A window that hosts a skin, as the skin reader sees it.
class ISkinWindow : public virtual GUI::ICreatableWidget {
public:
    // Each copies the text; null gives an empty string.
    virtual void SetSkinAuthor(const char* text) = 0;
    virtual void SetSkinComment(const char* text) = 0;
    virtual void SetSkinName(const char* text) = 0;
    virtual void SetSkinLanguageVersion(const char* text) = 0;
    virtual void SetEngineVersion(const char* text) = 0;
    // What the parsing report lists besides errors.
    virtual void SetShowInfo(bool show) = 0;
    virtual void SetShowWarnings(bool show) = 0;
    virtual ISkinUI* GetSkinData() = 0;
    // 0 default (the window's own timer), 1 "normal" and 2 "high" (a worker thread's ticks).
    virtual void SetRefreshPriority(int priority) = 0;
    virtual bool IsSkinLoaded() = 0;
    // Fired whenever the loaded flag changes.
    virtual Core::IEventProvider* GetSkinLoadedEvent() = 0;
    // Ownership passes; the previous graphics is deleted.
    virtual void SetRootGraphics(Graphics::I2DGraphics* graphics) = 0;
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() = 0;
    ~ISkinWindow() override = default;
};

// One skin at a time, loaded again and again into the same object: PreParseSkin, then whoever
// hosts the skin exposes its objects in the skin model, then LoadSkin. Every operation runs on the
// window's thread; only the model's persistent-changed event may fire elsewhere, and the two change
// commands that the window gives out may run on any thread.
//
// Undo steps: an edit gesture is the time the skin data captures (from its begin to its end of
// capture, overlapping gestures counting as one). A change of persistent state marked during a
// gesture (the changed-mark command, which the window adds to its own skin model's persistent-changed
// event and its host adds to the events of the models it exposes) makes the end of that gesture
// store one step in the history manager; a gesture that changed nothing stores nothing.
class CGUISkinWindow : public GUI::CCustomWidget,
                       public virtual ISkinWindow,
                       public virtual Serialization::ISerializable,
                       public GUI::CWidgetEventsTarget,
                       public GUI::CMouseTarget {
public:
    CGUISkinWindow();
    // Unloads, deletes the root graphics and drops the cached resources no one uses any more.
    ~CGUISkinWindow() override;
    CGUISkinWindow(const CGUISkinWindow&) = delete;
    CGUISkinWindow& operator=(const CGUISkinWindow&) = delete;

    // Creates the native window in the parent; the skin is read during that creation. False when
    // the skin did not load (the window is then not created).
    bool LoadSkin(GUI::IWidget* parent, const char* path);
    // The ids the skin refers to, for the host to expose its objects under; null when the pass
    // failed or logged an error.
    ISkinModelExposure* PreParseSkin(const char* path);
    // Stops the timers, discards queued commands, clears the skin data; fires the loaded event
    // when a skin was loaded.
    void UnloadSkin();

    virtual const char* GetSkinAuthor() const { return m_skinAuthor.GetText(); }
    virtual const char* GetSkinComment() const { return m_skinComment.GetText(); }
    virtual const char* GetSkinName() const { return m_skinName.GetText(); }
    virtual const char* GetSkinLanguageVersion() const { return m_skinLanguageVersion.GetText(); }
    virtual const char* GetEngineVersion() const { return m_engineVersion.GetText(); }
    // Whether the parsing report is shown after each pass (on by default).
    virtual void SetShowReport(bool show) { m_showReport = show; }
    virtual Core::IEventProvider& GetOpacityChangedEvent() { return m_opacityChangedEvent; }

    // Fired on the window's thread after the skin model's persistent values changed, or whatever the
    // persistent-change forwarder was attached to.
    Core::IEventProvider& GetStateChangedEvent() { return m_stateChangedEvent; }
    // The persistent-change forwarder: posts the firing of the state-changed event to the window's
    // thread while the window has a native handle. Any thread may run it.
    Core::ICommand& GetPersistentChangeForwarder() { return m_persistentChangedListener; }
    // The changed-mark command: marks that the state changed during the edit gesture under way, and
    // does nothing outside a gesture. Any thread may run it.
    Core::ICommand& GetChangedMarkCommand() { return m_changedMark; }
    // The history that stores a step at the end of each gesture that changed something. Not owned;
    // null for none. Set on the window's thread, or while it has no native window (no gesture can
    // end then).
    void SetHistoryManager(Serialization::IHistoryManager* historyManager) { m_historyManager = historyManager; }
    Serialization::IHistoryManager* GetHistoryManager() const { return m_historyManager; }
    // Not owned; run on a right click or a Control + left click that no child takes.
    void SetContextCommand(Core::ICommand* command) { m_contextCommand = command; }
    bool GetShowInfo() const { return m_showInfo; }
    bool GetShowWarnings() const { return m_showWarnings; }
    System::CThreadInvokerSerializer& GetCommandInvoker() { return m_commandInvoker; }
    CSkinUIFactory& GetLoader() { return m_loader; }
    // The messages of the pass under way; emptied after each pass.
    const CoreUtilities::CMemMessageLog& GetMessageLog() const { return m_messageLog; }
    // What a skin author reads: the messages of every pass since the last skin that loaded, up to
    // and including the latest load, in logging order (the parsing report's own line left out),
    // and the file of the first load among them. The next load after one that succeeded starts
    // the record again.
    const CoreUtilities::CMemMessageLog& GetLoadMessages() const { return m_loadMessages; }
    const char* GetFirstTriedSkin() const { return m_firstTriedSkin.GetText(); }
    // The file of the latest load; the skin on screen while IsSkinLoaded.
    const char* GetSkinPath() const { return m_skinPath.GetText(); }

    // ISkinWindow.
    void SetSkinAuthor(const char* text) override { m_skinAuthor = text != nullptr ? text : ""; }
    void SetSkinComment(const char* text) override { m_skinComment = text != nullptr ? text : ""; }
    void SetSkinName(const char* text) override { m_skinName = text != nullptr ? text : ""; }
    void SetSkinLanguageVersion(const char* text) override { m_skinLanguageVersion = text != nullptr ? text : ""; }
    void SetEngineVersion(const char* text) override { m_engineVersion = text != nullptr ? text : ""; }
    void SetShowInfo(bool show) override { m_showInfo = show; }
    void SetShowWarnings(bool show) override { m_showWarnings = show; }
    ISkinUI* GetSkinData() override { return &m_skinData; }
    void SetRefreshPriority(int priority) override;
    bool IsSkinLoaded() override { return m_loaded; }
    // Also the window's event that a host passes on to its own host (the skin came or went).
    Core::IEventProvider* GetSkinLoadedEvent() override { return &m_loadedEvent; }
    void SetRootGraphics(Graphics::I2DGraphics* graphics) override;
    // Stores the value as given; the owner gets an alpha from it limited to 0 .. 1.
    void SetOpacity(float opacity) override;
    float GetOpacity() override;

    // The widget.
    Graphics::I2DGraphics* GetGraphics() override { return m_rootGraphics; }
    GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
    GUI::IMouseTarget& GetMouseTarget() override { return *this; }

    // The load happens here; the destroy keeps the model's values and unloads.
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;
    void OnExtraWidgetEvent(const GUI::IEvent& event) override;

    void OnLeftClick(const GUI::IMouseEvent& event) override;
    void OnRightClick(const GUI::IMouseEvent& event) override;

    // "version" 2 and the object "state": the persistent values by id. True only when both were
    // written, so that a document that lost them is not reported as saved.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Also the older form without "state"; applied to a loaded skin at once. The result is that
    // of reading "version".
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    CSkinModel& Model();
    void CaptureLoadedState();
    void OnPersistentChanged();
    void FireStateChanged() { m_stateChangedEvent.Notify(); }
    void MarkChanged();
    void OnGestureBegin();
    void OnGestureEnd();
    void ResetLoad();
    HWND OwnerWindow();
    // Keeps the pass's messages in the load record before the report and the emptying of the log.
    void RecordPassMessages();

    CoreUtilities::CMemMessageLog m_messageLog;
    Graphics::I2DGraphics* m_rootGraphics = nullptr; // owned
    Core::TCommand<CGUISkinWindow> m_persistentChangedListener{this, &CGUISkinWindow::OnPersistentChanged};
    Core::CCharString m_skinAuthor;
    Core::CCharString m_skinName;
    Core::CCharString m_skinComment;
    Core::CCharString m_skinLanguageVersion;
    Core::CCharString m_engineVersion;
    Core::CCharString m_skinPath;
    bool m_showWarnings = true;
    bool m_showInfo = false;
    bool m_showReport = true;
    bool m_loaded = false;
    Core::CEventProvider m_loadedEvent;
    Core::CEventProvider m_stateChangedEvent;
    Core::CEventProvider m_opacityChangedEvent;
    System::CThreadedTimer m_threadedTimer;
    System::CTimerSerializer m_timerSerializer;
    System::CThreadInvokerSerializer m_commandInvoker;
    CGUISkinData m_skinData;
    CSkinParser m_parser;
    CSkinUIFactory m_loader;
    float m_opacity = 1.0f;
    bool m_ownerWasLayered = false;
    Core::ICommand* m_contextCommand = nullptr; // not owned
    // Serialize captures into it from a const call.
    mutable CSkinModel::CState m_storedState;
    Serialization::IHistoryManager* m_historyManager = nullptr; // not owned
    // Between the skin data's begin and end of capture; read by the changed-mark on any thread.
    std::atomic<bool> m_gestureUnderWay{false};
    std::atomic<bool> m_changedDuringGesture{false};
    Core::TCommand<CGUISkinWindow> m_changedMark{this, &CGUISkinWindow::MarkChanged};
    Core::TCommand<CGUISkinWindow> m_gestureBeginListener{this, &CGUISkinWindow::OnGestureBegin};
    Core::TCommand<CGUISkinWindow> m_gestureEndListener{this, &CGUISkinWindow::OnGestureEnd};
    CoreUtilities::CMemMessageLog m_loadMessages;
    Core::CCharString m_firstTriedSkin;
    // The record holds a load that succeeded: the next load starts it again.
    bool m_loadRecordEnded = true;
};

} // namespace Orvik::SkinEngine
