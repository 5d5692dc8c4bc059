// Test helpers of the plug-in internals: a core with parameters, curves, strings, surfaces and
// built-in presets that logs its deletion, an editor that records its connections and state, the
// host's parameter adapters, and a configuration whose data paths point into a temporary folder.
#pragma once

#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvik/Audio/DSP/LegacyPresets.h"
#include "Orvik/Audio/DSP/ProcessInfo.h"
#include "Orvik/Audio/Plugin/AudioPluginConfig.h"
#include "Orvik/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvik/Audio/Plugin/AudioPluginInternals.h"
#include "Orvik/Containers/ValueVector.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/Math/LUTFunction.h"
#include "Orvik/Serialization/DataStream.h"

#include "Orvik/DataModel/EventCounter.h"

#include <memory>
#include <string>
#include <vector>

namespace OrvikTest {

using CCurve = Orvik::Math::TLUTFunction<Orvik::Math::CSplineLookupTable>;

// A curve of `count` samples over [0, 1], all `value`.
inline CCurve MakeCurve(int count, float value) {
    CCurve curve;
    curve.GetTable().SetCount(count);
    curve.GetTable().SetMax(1.0f);
    for (int i = 0; i < count; ++i)
        curve.GetTable().SetValue(i, value);
    return curve;
}

// z = level everywhere.
class CFlatSurface : public Orvik::Math::IBinaryFunction {
public:
    explicit CFlatSurface(float value = 0.0f) : level(value) {}
    float GetValue(float, float) const override { return level; }
    IBinaryFunction* Clone() const override { return new CFlatSurface(*this); }
    const char* GetTypeId() const override { return "{00000000-0000-0000-0000-00000000F1A7}"; }
    bool Serialize(Orvik::Serialization::IWriteDataStream& stream) const override {
        return stream.WriteFloat("level", level);
    }
    bool DeSerialize(const Orvik::Serialization::IReadDataStream& stream) override {
        return stream.ReadFloat("level", level);
    }
    float level;
};

// What a test core is made of.
struct SCoreShape {
    int params = 3;
    int outputParams = 0;
    int curves = 0;
    int strings = 0;
    int surfaces = 0;
    int curveSamples = 16;
    bool ownSync = false;
    int triggerParam = -1; // the input param whose description has type 3 (a trigger); -1: none
};

// Input param i: "P<i>", float from -i to 10 + i, default 0.5 + i (the trigger param of the shape
// a trigger, 0..1, default 0). Output param i: "O<i>", 0..1.
// Every output starts at 0 ("" for strings); tests change them and set the dirty flags.
class CTestCore : public Orvik::Audio::DSP::CBaseCoreDSPFilter {
public:
    using CDirtyFlags = Orvik::CoreUtilities::TDynamicCollection<Orvik::Core::CDirty, Orvik::Core::IDirty>;

    explicit CTestCore(const SCoreShape& shape = SCoreShape(), std::vector<std::string>* log = nullptr);
    // Copies every output; the copy's value vectors show its own outputs.
    CTestCore(const CTestCore& other);
    ~CTestCore() override;

    IFilter* Clone() const override { return new CTestCore(*this); }
    const Orvik::DataModel::Objects::IConstProductInfo& GetProductInfo() const override { return m_productInfo; }
    const Orvik::Audio::DSP::IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    Orvik::Audio::DSP::IOutputDataSync* GetOutputDataSync() override { return ownSync.get(); }
    const Orvik::Containers::IConstValueVector<const char*>& GetOutputStrings() const override { return strings; }
    const Orvik::Containers::IConstValueVector<const Orvik::Math::IFunction&>& GetOutputCurves() const override {
        return m_curveValues;
    }
    Orvik::Containers::IVector<Orvik::Core::IDirty>& GetOutputCurvesDirtyFlags() override { return curvesDirty; }
    const Orvik::Containers::IConstValueVector<const Orvik::Math::IBinaryFunction&>&
    GetOutputSurfaces() const override {
        return m_surfaceValues;
    }
    Orvik::Containers::IVector<Orvik::Core::IDirty>& GetOutputSurfacesDirtyFlags() override { return surfacesDirty; }
    const Orvik::Audio::DSP::ILegacyPresets& GetLegacyPresets() const override { return *legacyPresets; }

    // Sets curve i to a flat `value` and marks it dirty.
    void ChangeCurve(int i, float value);
    void ChangeSurface(int i, float value);

    std::vector<CCurve> curves;
    std::vector<CFlatSurface> surfaces;
    Orvik::Containers::TValueVector<const char*, Orvik::Core::CCharString> strings;
    CDirtyFlags curvesDirty;
    CDirtyFlags surfacesDirty;
    std::shared_ptr<Orvik::Audio::DSP::COutputDataSync> ownSync;
    std::shared_ptr<Orvik::Audio::DSP::ILegacyPresets> legacyPresets;

private:
    // The objects of a vector seen as a core's output values of interface I.
    template <class I, class T> class TObjectValues : public Orvik::Containers::IConstValueVector<const I&> {
    public:
        explicit TObjectValues(const std::vector<T>* items) : m_items(items) {}
        int GetCount() const override { return static_cast<int>(m_items->size()); }
        const I& GetValue(int index) const override { return (*m_items)[static_cast<std::size_t>(index)]; }

    private:
        const std::vector<T>* m_items;
    };

    Orvik::Audio::DSP::CProcessInfo m_processInfo;
    Orvik::DataModel::Objects::CProductInfo m_productInfo;
    TObjectValues<Orvik::Math::IFunction, CCurve> m_curveValues{&curves};
    TObjectValues<Orvik::Math::IBinaryFunction, CFlatSurface> m_surfaceValues{&surfaces};
    std::vector<std::string>* m_log;
};

// An editor that records SetConnections and keeps one text, "skin", as its state ("" when read
// from data without it).
class CTestGUI : public Orvik::Audio::Plugin::IPluginGUI {
public:
    explicit CTestGUI(std::vector<std::string>* log = nullptr) : m_log(log) {}
    ~CTestGUI() override;

    void SetConnections(const Orvik::Audio::Plugin::IPluginGUIConnections* connections) override;
    bool Open(HWND parent) override { return parent != nullptr; }
    void Close() override {}
    void Show(bool) override {}
    void SetRectangle(const RECT&) override {}
    void Redraw() override {}
    Orvik::Core::C2DSize& GetSize(Orvik::Core::C2DSize& size) const override { return size; }
    const char* GetTitle() const override { return ""; }
    HWND GetWindowHandle() const override { return nullptr; }
    Orvik::Core::IEventProvider& GetSizeChangedEvent() override { return m_event; }
    Orvik::Core::IEventProvider& GetStateChangedEvent() override { return m_event; }
    float GetOpacity() const override { return 1.0f; }
    Orvik::Core::IEventProvider& GetSkinWindowEvent() override { return m_event; }
    void OnIdle() override {}
    bool Serialize(Orvik::Serialization::IWriteDataStream& stream) const override {
        return stream.WriteString("skin", skin.c_str());
    }
    bool DeSerialize(const Orvik::Serialization::IReadDataStream& stream) override;

    std::string skin;
    const Orvik::Audio::Plugin::IPluginGUIConnections* connections = nullptr;
    Orvik::Audio::Plugin::CGUIConnections copied; // what the last non-null connections held
    int connectCalls = 0;

private:
    Orvik::Core::CEventProvider m_event;
    std::vector<std::string>* m_log;
};

// The host binding's parameter adapters: one live param per description, at its default.
template <class I>
class TParamsAdapter : public Orvik::CoreUtilities::TDynamicCollection<
                           Orvik::DataModel::Objects::CCaptureParam, I, Orvik::Containers::IVector<I>,
                           Orvik::Core::TNCDynamicVector<Orvik::DataModel::Objects::CCaptureParam>> {
public:
    explicit TParamsAdapter(const Orvik::Containers::IConstVector<Orvik::DataModel::Objects::IConstParamInfo>& infos)
        : TParamsAdapter::TDynamicCollection(infos.GetCount()) {
        for (int i = 0; i < infos.GetCount(); ++i) {
            auto& param = this->GetItems().data[i];
            param.GetWritableInfo().CopyFrom(*infos.GetAt(i));
            param.SetValue(infos.GetAt(i)->GetDefault());
        }
    }
    Orvik::DataModel::Objects::CCaptureParam& Param(int i) { return this->GetItems().data[i]; }
};

using CInputParamsAdapter =
    TParamsAdapter<Orvik::DataModel::TICaptureObject<float, Orvik::DataModel::Objects::IConstParamInfo>>;
using COutputParamsAdapter =
    TParamsAdapter<Orvik::DataModel::TIConstCaptureObject<float, Orvik::DataModel::Objects::IConstParamInfo>>;

// Data paths with the factory presets file "factory.presets", the global preferences
// "global.pref" and the model files "Model/model.model" and "Model/shared.model" in `folder`
// (each there only when a test writes it), as in the installation's data folder.
class CPresetsDataPaths : public Orvik::Audio::Plugin::CAudioPluginFilePathsBase {
public:
    explicit CPresetsDataPaths(const std::string& folder) {
        m_factoryPresetsFilePath.SetText((folder + "/factory.presets").c_str(), true);
        m_globalPreferencesFilePath.SetText((folder + "/global.pref").c_str(), true);
        m_modelFilePath.SetText((folder + "/Model/model.model").c_str(), true);
        m_sharedModelFilePath.SetText((folder + "/Model/shared.model").c_str(), true);
    }
};

using CTestConfig = Orvik::Audio::Plugin::TAudioPluginConfig<CPresetsDataPaths>;

} // namespace OrvikTest
