// The editor of a plug-in as the internals and the host binding see it, and the record of
// connection points through which the internals hand their objects to the editor and the model.
#pragma once

#include "Orvik/Audio/DSP/ProcessInfo.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/2DGeometry.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/Core/Value.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/CaptureObjectFactory.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/ProductInfo.h"
#include "Orvik/DataModel/Objects/StringInfo.h"
#include "Orvik/DataModel/Objects/SurfaceInfo.h"
#include "Orvik/Math/Function.h"
#include "Orvik/Serialization/HistoryManager.h"
#include "Orvik/Serialization/Serializable.h"
#include "Orvik/System/IdleListener.h"
#include "Platform/Win32.h"

namespace Orvik::Audio::Plugin {

class IAudioPluginModel;
class IAudioPluginDataPath;
class IAudioPluginDefaultSettings;
class IMIDIController;
class IPreset;

using IInputParams = Containers::IVector<DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>>;
using IOutputParams = Containers::IVector<DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo>>;
using ICurveFactories = Containers::IVector<
    DataModel::TIConstCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>>;
using IStringFactories =
    Containers::IVector<DataModel::TIConstCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo>>;
using ISurfaceFactories = Containers::IVector<
    DataModel::TIConstCaptureObjectFactory<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>>;

// Every getter may return null; every user tests for null first. The slot order is a contract
// between the internals, the editor and the model.
class IPluginGUIConnections {
public:
    virtual const DataModel::Objects::IConstProductInfo* GetProductInfo() const = 0;
    virtual const DSP::IProcessInfo* GetProcessInfo() const = 0;
    // One capture object per input parameter, "Bypass" first.
    virtual IInputParams* GetInputParams() const = 0;
    virtual IOutputParams* GetOutputParams() const = 0;
    virtual ICurveFactories* GetCurveFactories() const = 0;
    virtual IStringFactories* GetStringFactories() const = 0;
    virtual ISurfaceFactories* GetSurfaceFactories() const = 0;
    virtual IAudioPluginModel* GetPluginModel() const = 0;
    // Writes and reads the whole preset document.
    virtual Serialization::ISerializable* GetPresetSerializable() const = 0;
    virtual Serialization::IHistoryManager* GetHistoryManager() const = 0;
    virtual IMIDIController* GetMIDIController() const = 0;
    virtual IAudioPluginDefaultSettings* GetDefaultSettings() const = 0;
    // The preset's switches: follow the global MIDI input, MIDI output and automation settings.
    virtual Core::TIValue<bool>* GetUseGlobalInputCCs() const = 0;
    virtual Core::TIValue<bool>* GetUseGlobalOutputCCs() const = 0;
    virtual Core::TIValue<bool>* GetUseGlobalAutomation() const = 0;
    virtual Containers::IVector<IPreset>* GetPresets() const = 0;
    virtual const IAudioPluginDataPath* GetDataPaths() const = 0;
    virtual ~IPluginGUIConnections() = default;
};

// A record of borrowed pointers, all null at first; its owner fills the fields.
class CGUIConnections : public virtual IPluginGUIConnections {
public:
    const DataModel::Objects::IConstProductInfo* GetProductInfo() const override { return productInfo; }
    const DSP::IProcessInfo* GetProcessInfo() const override { return processInfo; }
    IInputParams* GetInputParams() const override { return inputParams; }
    IOutputParams* GetOutputParams() const override { return outputParams; }
    ICurveFactories* GetCurveFactories() const override { return curveFactories; }
    IStringFactories* GetStringFactories() const override { return stringFactories; }
    ISurfaceFactories* GetSurfaceFactories() const override { return surfaceFactories; }
    IAudioPluginModel* GetPluginModel() const override { return pluginModel; }
    Serialization::ISerializable* GetPresetSerializable() const override { return presetSerializable; }
    Serialization::IHistoryManager* GetHistoryManager() const override { return historyManager; }
    IMIDIController* GetMIDIController() const override { return midiController; }
    IAudioPluginDefaultSettings* GetDefaultSettings() const override { return defaultSettings; }
    Core::TIValue<bool>* GetUseGlobalInputCCs() const override { return useGlobalInputCCs; }
    Core::TIValue<bool>* GetUseGlobalOutputCCs() const override { return useGlobalOutputCCs; }
    Core::TIValue<bool>* GetUseGlobalAutomation() const override { return useGlobalAutomation; }
    Containers::IVector<IPreset>* GetPresets() const override { return presets; }
    const IAudioPluginDataPath* GetDataPaths() const override { return dataPaths; }

    // Takes all 17 pointers of `source`; null clears them all.
    void CopyFrom(const IPluginGUIConnections* source);

    const DataModel::Objects::IConstProductInfo* productInfo = nullptr;
    const DSP::IProcessInfo* processInfo = nullptr;
    IInputParams* inputParams = nullptr;
    IOutputParams* outputParams = nullptr;
    ICurveFactories* curveFactories = nullptr;
    IStringFactories* stringFactories = nullptr;
    ISurfaceFactories* surfaceFactories = nullptr;
    IAudioPluginModel* pluginModel = nullptr;
    Serialization::ISerializable* presetSerializable = nullptr;
    Serialization::IHistoryManager* historyManager = nullptr;
    IMIDIController* midiController = nullptr;
    IAudioPluginDefaultSettings* defaultSettings = nullptr;
    Core::TIValue<bool>* useGlobalInputCCs = nullptr;
    Core::TIValue<bool>* useGlobalOutputCCs = nullptr;
    Core::TIValue<bool>* useGlobalAutomation = nullptr;
    Containers::IVector<IPreset>* presets = nullptr;
    const IAudioPluginDataPath* dataPaths = nullptr;
};

// The editor. The internals own it and delete it through this interface; they hand it their
// connection points and let it write and read its own state inside the preset document. The
// slot order is a contract with the host binding's property page.
class IPluginGUI : public virtual System::IIdleListener,
                   public virtual Serialization::ISerialize,
                   public virtual Serialization::IDeSerialize {
public:
    // Replaces the connections; null disconnects (as when the filter goes away).
    virtual void SetConnections(const IPluginGUIConnections* connections) = 0;
    // Opens the editor in `parent`; false for a null parent.
    virtual bool Open(HWND parent) = 0;
    virtual void Close() = 0;
    virtual void Show(bool show) = 0;
    virtual void SetRectangle(const RECT& rectangle) = 0;
    virtual void Redraw() = 0;
    // Writes the editor's size into `size` and returns it.
    virtual Core::C2DSize& GetSize(Core::C2DSize& size) const = 0;
    virtual const char* GetTitle() const = 0;
    virtual HWND GetWindowHandle() const = 0;
    virtual Core::IEventProvider& GetSizeChangedEvent() = 0;
    virtual Core::IEventProvider& GetStateChangedEvent() = 0;
    virtual float GetOpacity() const = 0;
    virtual Core::IEventProvider& GetSkinWindowEvent() = 0;
};

} // namespace Orvik::Audio::Plugin
