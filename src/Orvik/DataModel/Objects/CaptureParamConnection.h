// The param connection: two writable params, A and B, kept in step both ways through one mapping
// (a response curve, optional normalisation to the two ranges, optional reversal), as the mapped
// value or, in diff mode, as the mapped change; a gesture on either is repeated on the other, and
// with the constraint on, a side that clamps a value pushes the clamped value back.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Enable.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/DisconnectAndPause.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Reverse.h"
#include "Orvik/Math/Function.h"

namespace Orvik::DataModel::Objects {

class CCaptureParamConnection : public virtual Core::IEnable,
                                public virtual IReverse,
                                public virtual IDisconnectAndPause {
public:
    using ICaptureParam = TICaptureObject<float, IConstParamInfo>;

    // Not connected, disabled, the identity both ways, normal mode, no constraint.
    CCaptureParamConnection();
    // Disables, which ends the captures the connection began.
    ~CCaptureParamConnection() override;
    CCaptureParamConnection(const CCaptureParamConnection&) = delete;
    CCaptureParamConnection& operator=(const CCaptureParamConnection&) = delete;

    // The two ends ("id1" and "id2"; null drops one). The connection is disabled around the
    // change and enabled again as it was, which carries A's value to B when both are there.
    void SetA(ICaptureParam* param);
    void SetB(ICaptureParam* param);
    ICaptureParam* GetA() const { return m_a; }
    ICaptureParam* GetB() const { return m_b; }

    // With both params: enabling repeats a gesture under way on the other side, attaches the
    // listeners and carries A to B; disabling detaches them and ends the captures the connection
    // began. Without both, only the flag and its event change.
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnabledChangedEvent() override { return m_enabledChangedEvent; }

    // On a change: stored, A carried to B when enabled, then the reversed-changed event.
    void SetReversed(bool reversed) override;
    bool IsReversed() const override { return m_reversed; }
    Core::IEventProvider& GetReversedChangedEvent() override { return m_reversedChangedEvent; }

    // On a change: stored, A carried to B when enabled.
    void SetNormalized(bool normalized);
    bool IsNormalized() const { return m_normalized; }
    // On a change: stored, A carried to B when enabled and the new mode is normal.
    void SetDiffMode(bool diffMode);
    bool IsDiffMode() const { return m_diffMode; }
    // Stored only.
    void SetConstraint(bool constraint) { m_constraint = constraint; }
    bool HasConstraint() const { return m_constraint; }
    // A to B goes through the first function of the code's response-curve pair, B to A through the
    // second (its inverse), so a logarithmic or exponential curve round-trips; A carried to B when
    // enabled.
    void SetResponseCurve(int code);

    // A paused connection transfers nothing but still repeats gestures; resuming an enabled one
    // disables and enables it again, which carries A to B.
    void SetPaused(bool paused) override;
    bool IsPaused() const { return m_paused; }
    // Releases both params; the enabled flag keeps its value.
    void Disconnect() override;

protected:
    virtual void OnABeginCapture();
    virtual void TransferAToB();
    virtual void OnAEndCapture();
    virtual void OnBBeginCapture();
    virtual void TransferBToA();
    virtual void OnBEndCapture();

private:
    using Listener = Core::TCommand<CCaptureParamConnection>;

    void Transfer(bool aToB, float last);
    float Map(bool aToB, float x) const;
    void AttachListeners(ICaptureParam& param, Listener& valueChanged, Listener& beginCapture, Listener& endCapture);
    void DetachListeners(ICaptureParam& param, Listener& valueChanged, Listener& beginCapture, Listener& endCapture);

    ICaptureParam* m_a = nullptr;
    ICaptureParam* m_b = nullptr;
    Listener m_aValueChangedListener{this, &CCaptureParamConnection::TransferAToB};
    Listener m_aBeginCaptureListener{this, &CCaptureParamConnection::OnABeginCapture};
    Listener m_aEndCaptureListener{this, &CCaptureParamConnection::OnAEndCapture};
    Listener m_bValueChangedListener{this, &CCaptureParamConnection::TransferBToA};
    Listener m_bBeginCaptureListener{this, &CCaptureParamConnection::OnBBeginCapture};
    Listener m_bEndCaptureListener{this, &CCaptureParamConnection::OnBEndCapture};
    bool m_enabled = false;
    const Math::IFunction* m_responseFunction;        // A to B; shared, never owned
    const Math::IFunction* m_inverseResponseFunction; // B to A; shared, never owned
    bool m_reversed = false;
    Core::CEventProvider m_reversedChangedEvent;
    bool m_normalized = false;
    bool m_constraint = false;
    int m_depth = 0; // nesting of Transfer
    bool m_diffMode = false;
    float m_lastA = 0.0f;
    float m_lastB = 0.0f;
    Core::CEventProvider m_enabledChangedEvent;
    bool m_paused = false;
    bool m_bCaptureBegun = false;
    bool m_aCaptureBegun = false;
};

} // namespace Orvik::DataModel::Objects
