// The test core and the recording editor of the plug-in internals' tests.
#include "InternalsTestSupport.h"

#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/DataModel/Objects/StringInfo.h"
#include "Orvik/DataModel/Objects/SurfaceInfo.h"

#include <memory>

namespace OrvikTest {

using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::kParamTypeFloat;

CTestCore::CTestCore(const SCoreShape& shape, std::vector<std::string>* log)
    : strings(shape.strings), curvesDirty(shape.curves), surfacesDirty(shape.surfaces),
      legacyPresets(std::make_shared<Orvik::Audio::DSP::CLegacyPresets>()), m_processInfo(2, 0),
      m_productInfo("Test Core", "0.1", "(c) tests", "A core for the internals' tests"), m_log(log) {
    m_inputParamsInfo.GetItems().SetSize(shape.params, false);
    for (int i = 0; i < shape.params; ++i) {
        // Makes the descriptions differ by index, so a mix-up of params shows: P2 runs from -2 to
        // 12 with default 2.5. A triggerParam of -1 matches no index, leaving them all floats.
        const float f = static_cast<float>(i);
        const std::string name = "P" + std::to_string(i);
        m_inputParamsInfo.GetItems().data[i].CopyFrom(
            i == shape.triggerParam
                ? CParamInfo(Orvik::DataModel::Objects::kParamTypeTrigger, 0.0f, 1.0f, 0.0f, name.c_str())
                : CParamInfo(kParamTypeFloat, -f, 10.0f + f, 0.5f + f, name.c_str()));
    }
    m_outputParamsInfo.GetItems().SetSize(shape.outputParams, false);
    for (int i = 0; i < shape.outputParams; ++i) {
        const std::string name = "O" + std::to_string(i);
        m_outputParamsInfo.GetItems().data[i].CopyFrom(CParamInfo(kParamTypeFloat, 0.0f, 1.0f, 0.0f, name.c_str()));
    }
    m_outputCurvesInfo.GetItems().SetSize(shape.curves, false);
    m_outputStringsInfo.GetItems().SetSize(shape.strings, false);
    m_outputSurfacesInfo.GetItems().SetSize(shape.surfaces, false);
    // The curves must be as many as the dirty flags and infos sized from the same shape, because
    // one index is used for them all.
    for (int i = 0; i < shape.curves; ++i)
        curves.push_back(MakeCurve(shape.curveSamples, 0.0f));
    surfaces.resize(static_cast<std::size_t>(shape.surfaces));
    if (shape.ownSync)
        ownSync = std::make_shared<Orvik::Audio::DSP::COutputDataSync>();
}

// m_curveValues and m_surfaceValues are left out on purpose: their default initialisers bind them
// to this object's own vectors, where copying would leave them pointing into the other core. The
// sync object and presets are shared, not duplicated. With a null log, the copy's deletion goes
// unrecorded.
CTestCore::CTestCore(const CTestCore& other)
    : CBaseCoreDSPFilter(other), curves(other.curves), surfaces(other.surfaces), strings(other.strings),
      curvesDirty(other.curvesDirty), surfacesDirty(other.surfacesDirty), ownSync(other.ownSync),
      legacyPresets(other.legacyPresets), m_processInfo(other.m_processInfo), m_productInfo(other.m_productInfo),
      m_log(nullptr) {}

CTestCore::~CTestCore() {
    if (m_log != nullptr)
        m_log->push_back("core deleted");
}

// The index is not checked and must lie within the shape's curves. The flag is set last, after the
// whole table has its new value.
void CTestCore::ChangeCurve(int i, float value) {
    CCurve& curve = curves[static_cast<std::size_t>(i)];
    for (int k = 0; k < curve.GetTable().GetCount(); ++k)
        curve.GetTable().SetValue(k, value);
    curvesDirty.GetItems().data[i].SetDirty();
}

void CTestCore::ChangeSurface(int i, float value) {
    surfaces[static_cast<std::size_t>(i)].level = value;
    surfacesDirty.GetItems().data[i].SetDirty();
}

CTestGUI::~CTestGUI() {
    // Given the same log as the core, this entry shows which of the two was deleted first.
    if (m_log != nullptr)
        m_log->push_back("gui deleted");
}

void CTestGUI::SetConnections(const Orvik::Audio::Plugin::IPluginGUIConnections* newConnections) {
    ++connectCalls;
    connections = newConnections;
    // A disconnect passes null and skips this, so the copy keeps what the last real connections
    // held.
    if (newConnections != nullptr)
        copied.CopyFrom(newConnections);
    if (m_log != nullptr)
        m_log->push_back(newConnections != nullptr ? "gui connected" : "gui disconnected");
}

bool CTestGUI::DeSerialize(const Orvik::Serialization::IReadDataStream& stream) {
    char* text = nullptr;
    if (!stream.ReadString("skin", text)) {
        // Without the entry, the old text must not survive a failed read.
        skin.clear();
        return false;
    }
    // Takes ownership of the array that ReadString delivered, so it is freed even if the
    // assignment below throws.
    const std::unique_ptr<char[]> holder(text);
    skin = text;
    return true;
}

} // namespace OrvikTest
