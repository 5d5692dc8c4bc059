// Param text viewers and controls: formatting, following the param, and parsing typed text.
#include "Orvik/DataModel/Controls/ParamTextViewer.h"

#include "Orvik/Core/ClassicNumbers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Orvik::DataModel::Controls {

namespace {

// The value format of the discrete types, whose values have no decimals.
constexpr const char* kDiscreteValueFormat = "%.0f";

bool IsDiscreteType(int type) {
    return type == Objects::kParamTypeBoolean || type == Objects::kParamTypeInteger ||
           type == Objects::kParamTypeTrigger;
}

// A parsed number limited to a param's range, narrowed without leaving the float range (a double
// beyond it would be undefined to convert; a range bound that is NaN limits nothing).
float ClampToRange(double value, float min, float max) {
    value = std::max(value, static_cast<double>(min));
    value = std::min(value, static_cast<double>(max));
    if (std::fabs(value) > FLT_MAX)
        return value > 0.0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(value);
}

} // namespace

CBaseParamTextViewer::CBaseParamTextViewer(IConstParamObject* param) : m_param(param) {
    CBaseParamTextViewer::Connect(param);
    // Chosen once: a later Connect or description change keeps the format.
    if (IsDiscreteType(m_param->GetInfo().GetType()))
        m_formatter.SetValueFormat(kDiscreteValueFormat);
    m_formatter.GetChangedEvent().AddListener(&m_paramRelay.GetUpdateCommand());
}

CBaseParamTextViewer::~CBaseParamTextViewer() {
    DetachFromParam();
    m_formatter.GetChangedEvent().RemoveListener(&m_paramRelay.GetUpdateCommand());
}

void CBaseParamTextViewer::DetachFromParam() {
    m_paramRelay.Detach(*m_param);
    m_param->GetInfo().GetInfoChangedEvent().RemoveListener(&m_descriptionCommand);
}

void CBaseParamTextViewer::Connect(IConstParamObject* param) {
    DetachFromParam();
    m_param = param;
    m_paramRelay.Attach(*m_param);
    m_param->GetInfo().GetInfoChangedEvent().AddListener(&m_descriptionCommand);
    m_formatter.GetDescription().CopyFrom(m_param->GetInfo());
    m_formatter.NotifyChanged();
    Update();
}

void CBaseParamTextViewer::OnDescriptionChanged() {
    m_formatter.GetDescription().CopyFrom(m_param->GetInfo());
    m_formatter.NotifyChanged();
    Update();
}

void CBaseParamTextViewer::Update() {
    char* text = nullptr;
    m_formatter.ValueToText(m_param->GetValue(), &text);
    if (m_text.EqualsText(text)) {
        delete[] text;
        return;
    }
    m_text.Attach(text);
    m_valueChangedEvent.Notify();
}

CParamTextControl::CParamTextControl(IParamObject* param) : CBaseParamTextViewer(param), m_writableParam(param) {
    CBaseParamTextViewer::Connect(param);
}

void CParamTextControl::Connect(IParamObject* param) {
    if (param == nullptr)
        return;
    m_writableParam = param;
    CBaseParamTextViewer::Connect(param);
}

void CParamTextControl::SetValue(const char* text) {
    const char* end = nullptr;
    const double number = Core::ParseDecimalClassic(text, &end);
    const bool isNumber = text != nullptr && end != text;
    StoreText(text);
    if (isNumber) {
        const Objects::IConstParamInfo& info = m_writableParam->GetInfo();
        // The param's value-changed event formats the new value at once (through Update).
        m_writableParam->SetValue(ClampToRange(number, info.GetMin(), info.GetMax()));
    }
    NotifyValueChanged();
    Update();
}

} // namespace Orvik::DataModel::Controls
