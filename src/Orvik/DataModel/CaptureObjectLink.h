// Single-source links: the machinery that keeps one destination object in step with one source
// object (enable, pause, deferred connection of both ends, the modify-only trigger) and repeats the
// source's edit gestures on the destination, so that a gesture on a control bound to the source is
// also a gesture on the destination (and, for a plug-in parameter, recorded as automation).
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Enable.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/DataModel/DisconnectAndPause.h"

namespace Orvik::DataModel {

// S is a read-only capture object interface (TIConstCaptureObject<T, InfoI>), D a writable one
// (TICaptureObject<U, InfoJ>). The link owns neither end: both must outlive it or be disconnected
// first. Derived links write the destination in Transfer.
template <class S, class D>
class TBaseCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause {
public:
    // Disabled and not paused, listening to `source` (null allowed), with no destination.
    explicit TBaseCaptureObjectLink(S* source = nullptr) { Connect(source); }
    // Deactivates through the base's own handlers only: a derived link whose deactivation does
    // more (OnDeactivate, CloseDestinationCapture) deactivates itself in its own destructor.
    ~TBaseCaptureObjectLink() override {
        Connect(nullptr);
        m_enabled = false;
    }
    TBaseCaptureObjectLink(const TBaseCaptureObjectLink&) = delete;
    TBaseCaptureObjectLink& operator=(const TBaseCaptureObjectLink&) = delete;

    // The "from" end. The link is deactivated around the change, so an enabled link fires its
    // enabled-changed event twice and brings the destination in step with the new source.
    void Connect(S* source) {
        const bool wasEnabled = m_enabled;
        SetEnabled(false);
        if (m_source != nullptr) {
            m_source->GetValueChangedEvent().RemoveListener(&m_valueChangedListener);
            m_source->GetBeginCaptureEvent().RemoveListener(&m_beginCaptureListener);
            m_source->GetEndCaptureEvent().RemoveListener(&m_endCaptureListener);
        }
        m_source = source;
        if (m_source != nullptr) {
            m_source->GetValueChangedEvent().AddListener(&m_valueChangedListener);
            m_source->GetBeginCaptureEvent().AddListener(&m_beginCaptureListener);
            m_source->GetEndCaptureEvent().AddListener(&m_endCaptureListener);
        }
        OnSourceConnected();
        SetEnabled(wasEnabled);
    }

    // The "to" end; unless modify-only, a new destination is written at once (when enabled and
    // not paused). A capture that the link began on the destination it replaces is ended there
    // first, so a host parameter is never left captured.
    void ConnectDestination(D* destination) {
        if (destination != m_destination)
            EndCaptureOnDestination();
        m_destination = destination;
        OnDestinationConnected();
        if (m_destination != nullptr && !m_modifyOnly)
            OnSourceValueChanged();
    }

    S* GetSource() const { return m_source; }
    D* GetDestination() const { return m_destination; }

    // Set by the creator before the link is enabled ("trigger_condition" "modify"): the link then
    // writes only when the source changes, not when it activates or gets a destination.
    void SetModifyOnly(bool modifyOnly) { m_modifyOnly = modifyOnly; }
    bool IsModifyOnly() const { return m_modifyOnly; }

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnabledChangedEvent() override { return m_enabledChangedEvent; }
    // Enabling begins the destination's capture when the source is in a gesture, primes the link
    // and (unless modify-only) transfers; disabling ends a capture the link began.
    void SetEnabled(bool enabled) override {
        if (enabled == m_enabled)
            return;
        Activate(enabled);
        m_enabledChangedEvent.Notify();
    }

    // Pausing keeps the listeners and a capture held on the destination; the handlers ignore the
    // source meanwhile. Resuming an enabled link deactivates and activates it again, without the
    // enabled-changed event.
    void SetPaused(bool paused) override {
        if (paused == m_paused)
            return;
        m_paused = paused;
        if (paused || !m_enabled)
            return;
        if (m_source != nullptr)
            Activate(false);
        Activate(true);
    }
    bool IsPaused() const { return m_paused; }

    // Ends a capture held on the destination, drops the destination, then the source.
    void Disconnect() override {
        EndCaptureOnDestination();
        m_destination = nullptr;
        OnDestinationConnected();
        Connect(nullptr);
    }

protected:
    // Writes the destination from the source.
    virtual void Transfer() = 0;
    // Runs when the link activates, before its first transfer.
    virtual void Prime() {}
    // Runs when an active link deactivates.
    virtual void OnDeactivate() {}
    // Runs after Connect stored the new source (or null).
    virtual void OnSourceConnected() {}
    // Runs after the destination was set (or dropped).
    virtual void OnDestinationConnected() {}

    virtual void OnSourceBeginCapture() {
        if (!m_enabled || m_paused || m_destination == nullptr)
            return;
        m_destinationCaptureOpen = true;
        m_destination->BeginCapture();
    }
    virtual void OnSourceValueChanged() {
        if (m_enabled && !m_paused)
            Transfer();
    }
    virtual void OnSourceEndCapture() {
        if (m_enabled && !m_paused && m_destination != nullptr)
            CloseDestinationCapture();
    }
    // What deactivation runs for a capture held on the destination: the end-capture handling
    // without the enabled and paused tests. A link that ends the destination's gesture later
    // (after an animation) overrides it to defer the end.
    virtual void CloseDestinationCapture() { EndCaptureOnDestination(); }

    // Ends, at once, a capture that the link began on the current destination.
    void EndCaptureOnDestination() {
        if (!m_destinationCaptureOpen)
            return;
        m_destinationCaptureOpen = false;
        if (m_destination != nullptr)
            m_destination->EndCapture();
    }

    bool IsDestinationCaptureOpen() const { return m_destinationCaptureOpen; }
    void SetDestinationCaptureOpen(bool open) { m_destinationCaptureOpen = open; }

private:
    void Activate(bool on) {
        if (m_source == nullptr) {
            m_enabled = on;
            return;
        }
        if (!on) {
            m_enabled = false;
            if (m_destinationCaptureOpen)
                CloseDestinationCapture();
            OnDeactivate();
            return;
        }
        if (m_enabled)
            return;
        m_enabled = true;
        if (m_source->IsCapturing())
            OnSourceBeginCapture();
        Prime();
        if (!m_modifyOnly)
            OnSourceValueChanged();
    }

    S* m_source = nullptr;
    D* m_destination = nullptr;
    bool m_modifyOnly = false;
    bool m_destinationCaptureOpen = false;
    Core::TCommand<TBaseCaptureObjectLink> m_valueChangedListener{this, &TBaseCaptureObjectLink::OnSourceValueChanged};
    Core::TCommand<TBaseCaptureObjectLink> m_beginCaptureListener{this, &TBaseCaptureObjectLink::OnSourceBeginCapture};
    Core::TCommand<TBaseCaptureObjectLink> m_endCaptureListener{this, &TBaseCaptureObjectLink::OnSourceEndCapture};
    bool m_enabled = false;
    bool m_paused = false;
    Core::CEventProvider m_enabledChangedEvent;
};

// The plain-copy link: the destination's SetValue receives the source's value.
template <class S, class D> class TCaptureObjectLink : public TBaseCaptureObjectLink<S, D> {
public:
    explicit TCaptureObjectLink(S* source = nullptr) : TBaseCaptureObjectLink<S, D>(source) {}

protected:
    void Transfer() override {
        S* source = this->GetSource();
        D* destination = this->GetDestination();
        if (source != nullptr && destination != nullptr)
            destination->SetValue(source->GetValue());
    }
};

} // namespace Orvik::DataModel
