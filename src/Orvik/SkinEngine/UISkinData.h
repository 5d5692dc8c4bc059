// What one loaded skin built: its own model and the widgets, layout cells, table rows, font files
// and disconnect commands that the skin UI reader registered, which it takes apart in a fixed order
// when the skin is unloaded. A skin window holds one; so does every item of a UI collection.
#pragma once

#include "Orvik/Core/Capture.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/Disconnect.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/GUI/LightWidgetInterfaces.h"
#include "Orvik/GUI/ObjectInterfaces.h"
#include "Orvik/Layout/LayoutCell.h"
#include "Orvik/Layout/TableLayoutCell.h"
#include "Orvik/SkinEngine/SkinModel.h"

#include <vector>

namespace Orvik::SkinEngine {

// The skin UI reader's view of what a skin built. As a capture it is one gesture of the whole skin
// while any of its capture objects captures; Disconnect puts every bound widget back on its
// placeholder object and detaches the widgets and cells from what they live in.
class ISkinUI : public virtual Core::IConstCapture, public virtual Core::IDisconnect {
public:
    // Loads a font file for this skin, first undoing this skin's own earlier load of the same path
    // (never another skin's: private fonts are process-wide). The path is kept either way; every
    // load that succeeded is undone once when the skin is cleared. True when the file gave a font.
    virtual bool AddFontFile(const char* path) = 0;
    // Owned; deleted at clear.
    virtual void AddNativeWidget(GUI::IWidget* widget) = 0;
    // Owned; detached from its parent at disconnect, deleted at clear.
    virtual void AddLightWidget(GUI::ILightWidget* widget) = 0;
    // Owned; at disconnect its layout stops and it leaves its parent group; deleted at clear.
    virtual void AddRootCell(Layout::ILayoutCell* cell) = 0;
    // Not owned: its table deletes it when the skin data removes it from there at clear.
    virtual void AddRootRow(Layout::ITableLayoutRow* row) = 0;
    // Owned; run once and deleted at disconnect, in the order added.
    virtual void AddDisconnectCommand(Core::ICommand* command) = 0;
    // Not owned; the skin data listens to its begin and end of capture until it is removed or the
    // skin data is cleared. An object added twice counts twice.
    virtual void AddCaptureObject(Core::IConstCapture* capture) = 0;
    // Removes every entry of the object and stops listening to it.
    virtual void RemoveCaptureObject(Core::IConstCapture* capture) = 0;
    // The refresh priority (0 default, 1 "normal", 2 "high"), which no clear resets.
    virtual int GetIntOption() = 0;
    virtual void SetIntOption(int option) = 0;
    virtual ISkinModel* GetModel() = 0;
};

// The skin data of a skin window or of a collection item. Destroying it clears it.
class CGUISkinData : public virtual ISkinUI {
public:
    // None is owned; the log may be null (a collection item's model logs nothing of its own).
    CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker, Core::IMessageLog* log);
    ~CGUISkinData() override;
    CGUISkinData(const CGUISkinData&) = delete;
    CGUISkinData& operator=(const CGUISkinData&) = delete;

    // Stops listening to the capture objects, disconnects, clears the model, then deletes the
    // tooltips among the native widgets, the root cells, removes the root rows from their tables,
    // deletes the other native and then the light widgets, and undoes the font loads of this skin
    // data.
    void Clear();
    // Clear up to the widgets: they stay, the light ones out of their parents, until a later Clear
    // or the destructor deletes them. For a skin data that goes while one of its widgets may still
    // run the handler that removed it.
    void ClearAllButWidgets();
    // Its native widgets (tooltips and adapters of light widgets included), in the order added.
    const std::vector<GUI::IWidget*>& GetNativeWidgets() const { return m_nativeWidgets; }
    const std::vector<GUI::ILightWidget*>& GetLightWidgets() const { return m_lightWidgets; }

    // Closes the model, stops and detaches the root cells, detaches the light widgets, then runs
    // and deletes the disconnect commands: every widget is back on a placeholder before the model
    // destroys any of its objects.
    void Disconnect() override;

    Core::IEventProvider& GetBeginCaptureEvent() override { return m_beginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_endCaptureEvent; }
    bool IsCapturing() const override { return m_captureCount > 0; }

    bool AddFontFile(const char* path) override;
    void AddNativeWidget(GUI::IWidget* widget) override { m_nativeWidgets.push_back(widget); }
    void AddLightWidget(GUI::ILightWidget* widget) override { m_lightWidgets.push_back(widget); }
    void AddRootCell(Layout::ILayoutCell* cell) override { m_rootCells.push_back(cell); }
    void AddRootRow(Layout::ITableLayoutRow* row) override { m_rootRows.push_back(row); }
    void AddDisconnectCommand(Core::ICommand* command) override { m_disconnectCommands.push_back(command); }
    void AddCaptureObject(Core::IConstCapture* capture) override;
    void RemoveCaptureObject(Core::IConstCapture* capture) override;
    int GetIntOption() override { return m_refreshPriority; }
    void SetIntOption(int option) override { m_refreshPriority = option; }
    ISkinModel* GetModel() override { return &m_model; }

private:
    // A font file named by the skin, and whether this skin data holds a load of it not yet undone.
    struct SFontFile {
        Core::CCharString path;
        bool loaded;
    };

    void DeleteWidgets();
    void OnBeginCapture();
    void OnEndCapture();
    void StopListening(Core::IConstCapture& capture);

    CSkinModel m_model;
    int m_refreshPriority = 0;
    std::vector<GUI::IWidget*> m_nativeWidgets;
    std::vector<GUI::ILightWidget*> m_lightWidgets;
    std::vector<Layout::ILayoutCell*> m_rootCells;
    std::vector<Layout::ITableLayoutRow*> m_rootRows;
    std::vector<SFontFile> m_fontFiles;
    std::vector<Core::IConstCapture*> m_captureObjects;
    std::vector<Core::ICommand*> m_disconnectCommands;
    int m_captureCount = 0;
    Core::CEventProvider m_beginCaptureEvent;
    Core::CEventProvider m_endCaptureEvent;
    Core::TCommand<CGUISkinData> m_beginCaptureListener{this, &CGUISkinData::OnBeginCapture};
    Core::TCommand<CGUISkinData> m_endCaptureListener{this, &CGUISkinData::OnEndCapture};
};

} // namespace Orvik::SkinEngine
