// The skin window: the load while the native window is created, the unload when it is destroyed,
// the stored persistent values, the owner's opacity and the choice of the skin's tick source.
#include "Orvik/SkinEngine/SkinWindow.h"

#include "Orvik/GUI/Events.h"
#include "Orvik/GUI/ResourcesManager.h"
#include "Orvik/GUI/WindowFunctions.h"
#include "Orvik/Runtime/DynamicObject.h"
#include "Orvik/Serialization/DataStream.h"
#include "Orvik/SkinEngine/SkinParsingReport.h"

#include <cmath>

namespace Orvik::SkinEngine {

namespace {

// The id under which the command invoker's period is a model object, so that the skin's refresh
// time attributes set it.
constexpr const char* kModelThreadId = "model_thread";
// Where the stored state stands in the current form of the window's document.
constexpr int kStateVersion = 2;
// The size a window gets when nothing in its skin gave it one.
constexpr int kFallbackSize = 20;

// The owner never becomes invisible: opacity 0 still shows it at alpha 35, and 1 is opaque.
float OwnerAlphaFraction(float opacity) {
    float limited = std::isfinite(opacity) ? opacity : 1.0f;
    limited = limited < 0.0f ? 0.0f : (limited > 1.0f ? 1.0f : limited);
    return (limited * 220.0f + 35.5f) * 0.003921569f;
}

} // namespace

CGUISkinWindow::CGUISkinWindow()
    : GUI::CWidgetEventsTarget(GUI::CWidget::GetEventsTarget()), GUI::CMouseTarget(&GUI::CWidget::GetMouseTarget()),
      m_threadedTimer(&GetThreadInvoker()), m_timerSerializer(&GetTimerProvider()),
      m_commandInvoker(&GetThreadInvoker(), &m_timerSerializer),
      m_skinData(&m_timerSerializer, &m_commandInvoker, &m_messageLog), m_parser(&m_messageLog),
      m_loader(&m_messageLog, &m_parser, this, &GUI::CResourcesManager::GetInstance()->GetGraphicResourcesManager()) {
    m_skinData.GetBeginCaptureEvent().AddListener(m_gestureBeginListener);
    m_skinData.GetEndCaptureEvent().AddListener(m_gestureEndListener);
}

CGUISkinWindow::~CGUISkinWindow() {
    // The native window goes first, while every member it reaches through its handlers is alive.
    DestroyHandle();
    UnloadSkin();
    m_skinData.GetBeginCaptureEvent().RemoveListener(&m_gestureBeginListener);
    m_skinData.GetEndCaptureEvent().RemoveListener(&m_gestureEndListener);
    delete m_rootGraphics;
    m_rootGraphics = nullptr;
    GUI::CResourcesManager::GetInstance()->ReleaseResources(false);
}

CSkinModel& CGUISkinWindow::Model() { return dynamic_cast<CSkinModel&>(*m_skinData.GetModel()); }

bool CGUISkinWindow::LoadSkin(GUI::IWidget* parent, const char* path) {
    m_skinPath = path != nullptr ? path : "";
    Show(true);
    return parent != nullptr && Create(*parent);
}

ISkinModelExposure* CGUISkinWindow::PreParseSkin(const char* path) {
    if (m_loadRecordEnded) {
        m_loadMessages.ClearAllMessages();
        m_firstTriedSkin = path != nullptr ? path : "";
        m_loadRecordEnded = false;
    }
    const bool ok = m_loader.PreParse(path);
    RecordPassMessages();
    const int errors = m_messageLog.CountMessages(Core::IMessageLog::kError);
    if (m_showReport)
        ShowSkinParsingReport(m_messageLog, GetHandle(), m_showWarnings, m_showInfo);
    m_messageLog.ClearAllMessages();
    return ok && errors == 0 ? m_skinData.GetModel()->GetExposure() : nullptr;
}

HWND CGUISkinWindow::OwnerWindow() { return GetOwnerWindow(); }

bool CGUISkinWindow::OnCreate(const GUI::IWindowCreateEvent& event) {
    HWND owner = OwnerWindow();
    m_ownerWasLayered = owner != nullptr && (GetWindowLongA(owner, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    m_opacity = 1.0f;
    const bool created = GUI::CWidgetEventsTarget::OnCreate(event);
    SetAutoFocus(false);
    bool ok = false;
    if (created) {
        auto* modelThread = new Runtime::CDynamicObject();
        modelThread->AddRefreshTimeInterface(&m_commandInvoker);
        m_skinData.GetModel()->GetObjects()->AddObject(kModelThreadId, modelThread, ISkinModel::kOwned);

        ok = m_loader.Parse(m_skinPath.GetText());
        ok = ok && m_messageLog.CountMessages(Core::IMessageLog::kError) == 0;
        RecordPassMessages();
        m_loadRecordEnded = ok;
        if (m_showReport)
            ShowSkinParsingReport(m_messageLog, GetHandle(), m_showWarnings, m_showInfo);
        const Core::C2DSize size = GetSize();
        if (size.width == 0 || size.height == 0)
            SetSize(Core::C2DSize(kFallbackSize, kFallbackSize));
        if (ok) {
            GUI::CResourcesManager::GetInstance()->ReleaseResources(false);
            Model().RestoreState(m_storedState);
            m_skinData.GetModel()->GetPersistentChangedEvent().AddListener(m_persistentChangedListener);
            // The skin's persistent values are part of the state the window writes, so their
            // changes in a gesture make an undo step as the plug-in's own do.
            m_skinData.GetModel()->GetPersistentChangedEvent().AddListener(m_changedMark);
        }
        m_messageLog.ClearAllMessages();
        if (ok) {
            m_commandInvoker.Start();
            if (m_skinData.GetIntOption() != 0)
                m_threadedTimer.SetEnabled(true);
            m_loaded = true;
            m_loadedEvent.Notify();
        }
    }
    ResetLoad();
    return ok;
}

void CGUISkinWindow::RecordPassMessages() {
    for (const CoreUtilities::CMemMessageLog::CMessage& message : m_messageLog.GetMessages())
        m_loadMessages.LogMessage(message.type, message.text.GetText(), message.level);
}

void CGUISkinWindow::ResetLoad() {
    m_parser.ResetElementHandlers();
    m_parser.ClearFileExistsCache();
    m_loader.ResetState();
}

void CGUISkinWindow::CaptureLoadedState() {
    // The half-built model of a skin that did not load must not replace the good values.
    if (m_loaded && HasHandle())
        Model().CaptureState(m_storedState);
}

void CGUISkinWindow::OnDestroy(const GUI::IEvent& event) {
    CaptureLoadedState();
    HWND window = GetHandle();
    while (window != nullptr && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0 && ::GetParent(window) != nullptr)
        window = ::GetParent(window);
    if (window != nullptr && window != GetHandle()) {
        const LONG style = GetWindowLongA(window, GWL_EXSTYLE);
        SetWindowLongA(window, GWL_EXSTYLE, m_ownerWasLayered ? (style | WS_EX_LAYERED) : (style & ~WS_EX_LAYERED));
    }
    GUI::CWidgetEventsTarget::OnDestroy(event);
    UnloadSkin();
}

void CGUISkinWindow::OnExtraWidgetEvent(const GUI::IEvent& event) {
    GUI::CWidgetEventsTarget::OnExtraWidgetEvent(event);
    SetOpacity(m_opacity);
}

void CGUISkinWindow::UnloadSkin() {
    m_threadedTimer.SetEnabled(false);
    m_commandInvoker.Stop();
    m_commandInvoker.DiscardPending();
    m_skinData.GetModel()->GetPersistentChangedEvent().RemoveListener(&m_persistentChangedListener);
    m_skinData.GetModel()->GetPersistentChangedEvent().RemoveListener(&m_changedMark);
    m_skinData.Clear();
    // The clear drops the captures without an end: a gesture under way ends here, storing nothing,
    // since the unload may come from inside the history's own undo or redo.
    m_gestureUnderWay.store(false);
    m_changedDuringGesture.store(false);
    m_commandInvoker.DiscardPending();
    if (m_loaded) {
        m_loaded = false;
        m_loadedEvent.Notify();
    }
}

void CGUISkinWindow::SetRefreshPriority(int priority) {
    if (priority == m_skinData.GetIntOption())
        return;
    m_skinData.SetIntOption(priority);
    m_timerSerializer.SetEnabled(false);
    if (priority == 1 || priority == 2)
        m_timerSerializer.SetTimerProvider(&m_threadedTimer);
    else
        m_timerSerializer.SetTimerProvider(&GetTimerProvider());
    m_timerSerializer.SetEnabled(true);
}

void CGUISkinWindow::SetRootGraphics(Graphics::I2DGraphics* graphics) {
    delete m_rootGraphics;
    m_rootGraphics = graphics;
    if (graphics != nullptr)
        graphics->SetSize(GetSize());
}

void CGUISkinWindow::SetOpacity(float opacity) {
    const float old = m_opacity;
    m_opacity = opacity;
    HWND owner = OwnerWindow();
    if (owner == nullptr)
        return;
    GUI::SetWindowOpacity(owner, OwnerAlphaFraction(opacity));
    if (opacity != old)
        m_opacityChangedEvent.Notify();
}

float CGUISkinWindow::GetOpacity() {
    HWND owner = OwnerWindow();
    if (owner != nullptr && GUI::IsWindowOpaque(owner))
        return 1.0f;
    return m_opacity;
}

void CGUISkinWindow::OnPersistentChanged() {
    // Runs on any thread, so it asks no question of the window itself: the invoker aims at the
    // native window exactly while it exists, and without one it deletes the command unrun.
    GetThreadInvoker().InvokeAsync(new Core::TCommand<CGUISkinWindow>(this, &CGUISkinWindow::FireStateChanged), true);
}

void CGUISkinWindow::MarkChanged() {
    if (m_gestureUnderWay.load())
        m_changedDuringGesture.store(true);
}

void CGUISkinWindow::OnGestureBegin() {
    // A mark that raced with the end of the previous gesture belongs to none.
    m_changedDuringGesture.store(false);
    m_gestureUnderWay.store(true);
}

void CGUISkinWindow::OnGestureEnd() {
    m_gestureUnderWay.store(false);
    if (m_changedDuringGesture.exchange(false) && m_historyManager != nullptr)
        m_historyManager->StoreState();
}

void CGUISkinWindow::OnLeftClick(const GUI::IMouseEvent& event) {
    if (!event.IsModifierKeyDown(GUI::kModifierControl)) {
        GUI::CMouseTarget::OnLeftClick(event);
        return;
    }
    if (m_contextCommand != nullptr)
        m_contextCommand->Execute();
}

void CGUISkinWindow::OnRightClick(const GUI::IMouseEvent&) {
    if (m_contextCommand != nullptr)
        m_contextCommand->Execute();
}

bool CGUISkinWindow::Serialize(Serialization::IWriteDataStream& stream) const {
    const_cast<CGUISkinWindow*>(this)->CaptureLoadedState();
    const bool versionWritten = stream.WriteInt("version", kStateVersion);
    return stream.WriteObject("state", m_storedState) && versionWritten;
}

bool CGUISkinWindow::DeSerialize(const Serialization::IReadDataStream& stream) {
    int version = 0;
    const bool result = stream.ReadInt("version", version);
    if (!result)
        version = 0;
    if (version < kStateVersion)
        m_storedState.DeSerialize(stream);
    else if (!stream.ReadObject("state", m_storedState))
        m_storedState.Clear();
    Model().RestoreState(m_storedState);
    return result;
}

} // namespace Orvik::SkinEngine
