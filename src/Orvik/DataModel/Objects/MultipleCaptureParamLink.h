// The multiple param link: several source params combined by a mux function (then a response
// function, optional normalisation and reversal) into one value written to several destination
// params, with an optional trigger window on the values.
#pragma once

#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/MultipleCaptureObjectLink.h"
#include "Orvik/DataModel/Objects/MuxFunctions.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Reverse.h"
#include "Orvik/Math/Function.h"

namespace Orvik::DataModel::Objects {

class CMultipleCaptureParamLink : public TMultipleCaptureObjectLink<TIConstCaptureObject<float, IConstParamInfo>,
                                                                    TICaptureObject<float, IConstParamInfo>>,
                                  public virtual IReverse {
public:
    using IConstCaptureParam = TIConstCaptureObject<float, IConstParamInfo>;
    using ICaptureParam = TICaptureObject<float, IConstParamInfo>;

    // MuxMax, the identity response, not normalised, not reversed, no trigger bound.
    CMultipleCaptureParamLink();
    ~CMultipleCaptureParamLink() override = default;

    // Each stores the setting and, when enabled and not modify-only, re-synchronises; normalized
    // and reversed only on a change.
    void SetMuxFunction(MuxFunction function);
    void SetNormalized(bool normalized);
    bool IsNormalized() const { return m_normalized; }
    void SetReversed(bool reversed) override; // the reversed-changed event fires after the update
    bool IsReversed() const override { return m_reversed; }
    Core::IEventProvider& GetReversedChangedEvent() override { return m_reversedChangedEvent; }

    // The trigger window on (normalised, when normalized) values: a source change outside it
    // writes nothing, and a full re-synchronisation writes only the destinations outside it. A
    // bound is stored by its setter and takes effect once enabled; neither updates.
    void SetTriggerMin(float triggerMin) { m_triggerMin = triggerMin; }
    void SetTriggerMax(float triggerMax) { m_triggerMax = triggerMax; }
    void EnableTriggerMin() { m_triggerMinSet = true; }
    void EnableTriggerMax() { m_triggerMaxSet = true; }

    // Writes every destination from the sources again, enabled or not, unless modify-only.
    void Resynchronize();

protected:
    void Update(const IConstCaptureParam* changedSource) override;

private:
    bool PassesTrigger(const IConstCaptureParam* object) const;
    // The mux of the sources' (normalised) values through the response function, limited to 0..1
    // when normalised, and reversed.
    float Combine() const;
    void UpdateWhenEnabled();

    const Math::IFunction* m_responseFunction; // shared, never owned
    bool m_reversed = false;
    MuxFunction m_muxFunction = MuxMax;
    Core::CEventProvider m_reversedChangedEvent;
    bool m_normalized = false;
    float m_triggerMin = 0.0f;
    float m_triggerMax = 0.0f;
    bool m_triggerMinSet = false;
    bool m_triggerMaxSet = false;
};

} // namespace Orvik::DataModel::Objects
