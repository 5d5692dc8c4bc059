// A read-only param whose value is that of a constant object: the base of the skin layer's params
// whose value is a formula fed by other model objects.
#pragma once

#include "Orvik/Core/EventProvider.h"
#include "Orvik/Core/OwnershipWithClone.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/Math/Function.h"

namespace Orvik::DataModel::Objects {

// The adapter itself never changes its constant, description or capture flag and raises none of
// its events; the classes built on it do, through the protected members.
class CConstantToCaptureParamAdapter : public virtual TIConstCaptureObject<float, IConstParamInfo> {
public:
    // Borrows `constant`, which must outlive the adapter; without one it owns a constant 0.
    explicit CConstantToCaptureParamAdapter(const Math::IConstant* constant);
    CConstantToCaptureParamAdapter(const CConstantToCaptureParamAdapter&) = delete;
    CConstantToCaptureParamAdapter& operator=(const CConstantToCaptureParamAdapter&) = delete;

    float GetValue() const override { return m_constant.GetObject()->GetValue(); }
    const IConstParamInfo& GetInfo() const override { return m_info; }
    IConstParamInfo& GetInfo() override { return m_info; }
    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_beginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_endCaptureEvent; }
    bool IsCapturing() const override { return m_capturing; }

protected:
    CParamInfo m_info;                                           // continuous, range and default 0, empty texts
    Core::TOwnershipWithClone<const Math::IConstant> m_constant; // never null
    bool m_capturing = false;
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_beginCaptureEvent;
    Core::CEventProvider m_endCaptureEvent;
    Core::CEventProvider m_auxiliaryEvent; // neither raised nor exposed here; for derived classes
};

} // namespace Orvik::DataModel::Objects
