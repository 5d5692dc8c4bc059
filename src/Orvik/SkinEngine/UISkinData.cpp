// The skin data of a loaded skin: capture counting over its controls, and the orders in which it
// disconnects and takes apart what the skin UI reader built.
#include "Orvik/SkinEngine/UISkinData.h"

#include "Orvik/GUI/Widgets/Tooltip.h"
#include "Orvik/System/PrivateFonts.h"

#include <algorithm>
#include <cstring>

namespace Orvik::SkinEngine {

CGUISkinData::CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                           Core::IMessageLog* log)
    : m_model(timerProvider, threadInvoker, log) {}

CGUISkinData::~CGUISkinData() { Clear(); }

void CGUISkinData::Clear() {
    ClearAllButWidgets();
    DeleteWidgets();

    for (const SFontFile& font : m_fontFiles)
        if (font.loaded)
            System::RemovePrivateFont(font.path.GetText());
    m_fontFiles.clear();
}

void CGUISkinData::ClearAllButWidgets() {
    for (Core::IConstCapture* capture : m_captureObjects)
        StopListening(*capture);
    m_captureObjects.clear();
    m_captureCount = 0;

    Disconnect();
    m_model.Clear();

    // Tooltips first: one over a light widget must go before that widget, which announces no
    // deletion, whatever deletes the widget (its cell, an adapter, or the lists below).
    std::erase_if(m_nativeWidgets, [](GUI::IWidget* widget) {
        if (dynamic_cast<GUI::Widgets::CTooltipBase*>(widget) == nullptr)
            return false;
        delete widget;
        return true;
    });
    for (Layout::ILayoutCell* cell : m_rootCells)
        delete cell;
    m_rootCells.clear();
    // The rows belong to tables of an enclosing skin, which delete them on removal.
    for (Layout::ITableLayoutRow* row : m_rootRows)
        row->Remove();
    m_rootRows.clear();
}

void CGUISkinData::DeleteWidgets() {
    // The tooltips went already, in ClearAllButWidgets, which comes first on every path here.
    for (GUI::IWidget* widget : m_nativeWidgets)
        delete widget;
    m_nativeWidgets.clear();
    for (GUI::ILightWidget* widget : m_lightWidgets)
        delete widget;
    m_lightWidgets.clear();
}

void CGUISkinData::Disconnect() {
    m_model.Close();
    for (Layout::ILayoutCell* cell : m_rootCells)
        cell->SetLayoutEnabled(false);
    for (Layout::ILayoutCell* cell : m_rootCells)
        cell->RemoveFromParent();
    for (GUI::ILightWidget* widget : m_lightWidgets)
        widget->SetParent(nullptr, true);
    // By index: a command that registers another one does not invalidate the walk, and that one runs too.
    for (std::size_t i = 0; i < m_disconnectCommands.size(); ++i) {
        Core::ICommand* command = m_disconnectCommands[i];
        command->Execute();
        delete command;
    }
    m_disconnectCommands.clear();
}

bool CGUISkinData::AddFontFile(const char* path) {
    // Undo only a load of our own: another skin's load of the same file must stay.
    auto own = std::find_if(m_fontFiles.begin(), m_fontFiles.end(), [path](const SFontFile& font) {
        return font.loaded && std::strcmp(font.path.GetText(), path) == 0;
    });
    if (own != m_fontFiles.end()) {
        System::RemovePrivateFont(path);
        own->loaded = false;
    }
    const bool loaded = System::AddPrivateFont(path);
    m_fontFiles.push_back({Core::CCharString(path), loaded});
    return loaded;
}

void CGUISkinData::AddCaptureObject(Core::IConstCapture* capture) {
    m_captureObjects.push_back(capture);
    capture->GetBeginCaptureEvent().AddListener(&m_beginCaptureListener);
    capture->GetEndCaptureEvent().AddListener(&m_endCaptureListener);
}

void CGUISkinData::RemoveCaptureObject(Core::IConstCapture* capture) {
    std::erase(m_captureObjects, capture);
    StopListening(*capture);
}

void CGUISkinData::StopListening(Core::IConstCapture& capture) {
    capture.GetBeginCaptureEvent().RemoveListener(&m_beginCaptureListener);
    capture.GetEndCaptureEvent().RemoveListener(&m_endCaptureListener);
}

void CGUISkinData::OnBeginCapture() {
    if (++m_captureCount == 1)
        m_beginCaptureEvent.Notify();
}

void CGUISkinData::OnEndCapture() {
    // An end without its begin (a control that captured before it was registered) is ignored.
    if (m_captureCount > 0 && --m_captureCount == 0)
        m_endCaptureEvent.Notify();
}

} // namespace Orvik::SkinEngine
