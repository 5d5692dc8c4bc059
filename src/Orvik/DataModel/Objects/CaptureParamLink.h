// The param link: one param written from another through a response function, normalised to the
// two ranges or not, optionally reversed, either as the mapped value or, in diff mode, as the
// mapped change of the source.
#pragma once

#include "Orvik/Core/Ownership.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/CaptureObjectLink.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Reverse.h"
#include "Orvik/Math/Function.h"

namespace Orvik::DataModel::Objects {

class CCaptureParamLink
    : public TCaptureObjectLink<TIConstCaptureObject<float, IConstParamInfo>, TICaptureObject<float, IConstParamInfo>>,
      public virtual IReverse {
public:
    using IConstCaptureParam = TIConstCaptureObject<float, IConstParamInfo>;
    using ICaptureParam = TICaptureObject<float, IConstParamInfo>;

    // The identity response, normal mode, not normalised, not reversed.
    explicit CCaptureParamLink(IConstCaptureParam* source = nullptr);
    ~CCaptureParamLink() override = default;

    // The link takes ownership of the function; null restores the shared identity. Then, unless
    // modify-only, a transfer (whatever the enabled and paused states).
    void SetResponseFunction(const Math::IFunction* function);
    // The first function of the response-curve pair of `code`, borrowed; then as above.
    void SetResponseCurve(int code);
    const Math::IFunction& GetResponseFunction() const { return *m_responseFunction.GetObject(); }

    // On a change, unless modify-only, a transfer.
    void SetNormalized(bool normalized);
    bool IsNormalized() const { return m_normalized; }
    // Switching diff mode off transfers (unless modify-only); switching it on writes nothing.
    void SetDiffMode(bool diffMode);
    bool IsDiffMode() const { return m_diffMode; }

    // On a change: unless modify-only a transfer, then the reversed-changed event.
    void SetReversed(bool reversed) override;
    bool IsReversed() const override { return m_reversed; }
    Core::IEventProvider& GetReversedChangedEvent() override { return m_reversedChangedEvent; }

protected:
    // Writes map(v), or in diff mode the destination plus map(v) - map(last source value); a
    // modify-only link writes only when v differs from the last source value. The last source
    // value is recorded in every case, also without a destination.
    void Transfer() override;
    // Records the source value, so that an activation in diff mode adds nothing and a modify-only
    // link waits for the next real change.
    void Prime() override;

private:
    float Map(float x, const IConstCaptureParam& source, const ICaptureParam& destination) const;
    void TransferUnlessModifyOnly();

    Core::TOwnership<const Math::IFunction> m_responseFunction;
    bool m_reversed = false;
    Core::CEventProvider m_reversedChangedEvent;
    bool m_normalized = false;
    bool m_diffMode = false;
    float m_lastSourceValue = 0.0f;
};

} // namespace Orvik::DataModel::Objects
