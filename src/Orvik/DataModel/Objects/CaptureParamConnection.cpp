// The param connection.
#include "Orvik/DataModel/Objects/CaptureParamConnection.h"

#include "Orvik/DataModel/Objects/ParamMapping.h"
#include "Orvik/Math/LibraryFunction.h"
#include "Orvik/Math/ResponseCurve.h"

namespace Orvik::DataModel::Objects {

// Keeps two params in step by listening to both and writing each change, mapped, to the other.
// Value events go through TransferAToB or TransferBToA into Transfer, which counts its own nesting
// to tell a fresh change from an echo. Gesture events are repeated on the opposite side, and a
// flag per side remembers which gestures were begun from here. SetEnabled is the one place that
// attaches and detaches listeners, so changes of the ends and resuming from a pause go through it.
CCaptureParamConnection::CCaptureParamConnection()
    : m_responseFunction(&Math::GetIdentityFunction()), m_inverseResponseFunction(&Math::GetIdentityFunction()) {}

CCaptureParamConnection::~CCaptureParamConnection() { CCaptureParamConnection::SetEnabled(false); }

void CCaptureParamConnection::SetA(ICaptureParam* param) {
    const bool wasEnabled = m_enabled;
    // Must run while m_a still holds the old param, because detaching needs both pointers.
    SetEnabled(false);
    m_a = param;
    SetEnabled(wasEnabled);
}

void CCaptureParamConnection::SetB(ICaptureParam* param) {
    const bool wasEnabled = m_enabled;
    SetEnabled(false);
    m_b = param;
    SetEnabled(wasEnabled);
}

void CCaptureParamConnection::AttachListeners(ICaptureParam& param, Listener& valueChanged, Listener& beginCapture,
                                              Listener& endCapture) {
    param.GetValueChangedEvent().AddListener(&valueChanged);
    param.GetBeginCaptureEvent().AddListener(&beginCapture);
    param.GetEndCaptureEvent().AddListener(&endCapture);
}

void CCaptureParamConnection::DetachListeners(ICaptureParam& param, Listener& valueChanged, Listener& beginCapture,
                                              Listener& endCapture) {
    param.GetValueChangedEvent().RemoveListener(&valueChanged);
    param.GetBeginCaptureEvent().RemoveListener(&beginCapture);
    param.GetEndCaptureEvent().RemoveListener(&endCapture);
}

void CCaptureParamConnection::SetEnabled(bool enabled) {
    const bool wasEnabled = m_enabled;
    if (m_a != nullptr && m_b != nullptr) {
        if (!enabled) {
            // Both sides are detached before the gestures are ended, so the end events raised
            // below do not come back in. The handlers are named after the side that is heard:
            // OnAEndCapture ends the gesture on B.
            DetachListeners(*m_b, m_bValueChangedListener, m_bBeginCaptureListener, m_bEndCaptureListener);
            DetachListeners(*m_a, m_aValueChangedListener, m_aBeginCaptureListener, m_aEndCaptureListener);
            if (m_bCaptureBegun)
                OnAEndCapture();
            if (m_aCaptureBegun)
                OnBEndCapture();
        } else if (!m_enabled) {
            // A's gesture is repeated before B is listened to, so B's begin event is not sent back
            // to A.
            if (m_a->IsCapturing())
                OnABeginCapture();
            AttachListeners(*m_a, m_aValueChangedListener, m_aBeginCaptureListener, m_aEndCaptureListener);
            // B may be capturing only because of the call above, so B's gesture counts only when A
            // has none. With both under way, A's wins.
            if (!m_a->IsCapturing() && m_b->IsCapturing())
                OnBBeginCapture();
            AttachListeners(*m_b, m_bValueChangedListener, m_bBeginCaptureListener, m_bEndCaptureListener);
            // Set before the transfer, so a listener that enables again during it does not attach
            // everything twice.
            m_enabled = true;
            // Taken just before the transfer, so in diff mode the first change is zero and B does
            // not jump to A's mapped value.
            m_lastA = m_a->GetValue();
            m_lastB = m_b->GetValue();
            TransferAToB();
        }
    }
    m_enabled = enabled;
    if (wasEnabled != enabled)
        m_enabledChangedEvent.Notify();
}

void CCaptureParamConnection::SetReversed(bool reversed) {
    if (reversed == m_reversed)
        return;
    m_reversed = reversed;
    if (m_enabled)
        TransferAToB();
    m_reversedChangedEvent.Notify();
}

void CCaptureParamConnection::SetNormalized(bool normalized) {
    if (normalized == m_normalized)
        return;
    m_normalized = normalized;
    if (m_enabled)
        TransferAToB();
}

void CCaptureParamConnection::SetDiffMode(bool diffMode) {
    if (diffMode == m_diffMode)
        return;
    m_diffMode = diffMode;
    if (m_enabled && !diffMode)
        TransferAToB();
}

void CCaptureParamConnection::SetResponseCurve(int code) {
    // There is no test for an equal code, so setting the same curve again still carries A to B.
    Math::GetResponseCurveFunctions(code, m_responseFunction, m_inverseResponseFunction);
    if (m_enabled)
        TransferAToB();
}

void CCaptureParamConnection::SetPaused(bool paused) {
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (!paused && m_enabled) {
        // Switching off and on reads both last values anew, so in diff mode the changes made
        // during the pause are dropped rather than added up. The enabled-changed event fires
        // twice.
        SetEnabled(false);
        SetEnabled(true);
    }
}

void CCaptureParamConnection::Disconnect() {
    const bool wasEnabled = m_enabled;
    // Detaches from both params while both pointers are set. The later calls find an end missing
    // and only move the flag, so an enabled connection announces four changes in all.
    SetEnabled(false);
    m_a = nullptr;
    SetEnabled(wasEnabled);
    SetEnabled(false);
    m_b = nullptr;
    SetEnabled(wasEnabled);
}

void CCaptureParamConnection::OnABeginCapture() {
    m_bCaptureBegun = true;
    if (m_b != nullptr)
        m_b->BeginCapture();
}

void CCaptureParamConnection::TransferAToB() { Transfer(true, m_lastA); }

void CCaptureParamConnection::OnAEndCapture() {
    m_bCaptureBegun = false;
    if (m_b != nullptr)
        m_b->EndCapture();
}

void CCaptureParamConnection::OnBBeginCapture() {
    m_aCaptureBegun = true;
    if (m_a != nullptr)
        m_a->BeginCapture();
}

void CCaptureParamConnection::TransferBToA() { Transfer(false, m_lastB); }

void CCaptureParamConnection::OnBEndCapture() {
    m_aCaptureBegun = false;
    if (m_a != nullptr)
        m_a->EndCapture();
}

float CCaptureParamConnection::Map(bool aToB, float x) const {
    // Both ends must be set here; Transfer checks them before it calls.
    const IConstParamInfo& aInfo = m_a->GetInfo();
    const IConstParamInfo& bInfo = m_b->GetInfo();
    if (aToB)
        return MapParamValue(x, aInfo, bInfo, *m_responseFunction, m_normalized, m_reversed);
    return MapParamValueBack(x, aInfo, bInfo, *m_inverseResponseFunction, m_normalized, m_reversed);
}

void CCaptureParamConnection::Transfer(bool aToB, float last) {
    if (m_paused)
        return;
    // The paused return stands before the count, so each increase is matched by the decrease at
    // the end.
    ++m_depth;
    ICaptureParam* from = aToB ? m_a : m_b;
    ICaptureParam* to = aToB ? m_b : m_a;
    // Without the constraint the echo of a transfer (the other side's change calling the opposite
    // transfer inside it) is dropped here, so a change crosses once.
    const bool runs = (m_constraint && !m_diffMode) || m_depth == 1;
    if (runs && from != nullptr && to != nullptr) {
        if (m_diffMode) {
            const float current = from->GetValue();
            // If the mapping leaves values as they are, A going from 0.25 to 0.75 moves a B of 0.5
            // to 1.0.
            to->SetValue(to->GetValue() + Map(aToB, current) - Map(aToB, last));
        } else {
            const float mapped = Map(aToB, from->GetValue());
            to->SetValue(mapped);
            // With an unchanged mapping and B limited to 1, an A of 2 is written as 2 and read as
            // 1, and the 1 goes back to A. The explicit call also covers a B that was at 1 already
            // and announced nothing. The 0 passed as last value is not used outside diff mode.
            const float stored = to->GetValue();
            // The side refused or clamped the value: carry what it kept back, once.
            if ((stored < mapped || stored > mapped) && m_constraint && m_depth == 1)
                Transfer(!aToB, 0.0f);
        }
        if (m_a != nullptr && m_b != nullptr) { // a listener of the written side may have dropped one
            // Read from the params, not computed, so a clamped result is the base of the next
            // change and a dropped echo is not counted later.
            m_lastA = m_a->GetValue();
            m_lastB = m_b->GetValue();
        }
    }
    --m_depth;
}

} // namespace Orvik::DataModel::Objects
