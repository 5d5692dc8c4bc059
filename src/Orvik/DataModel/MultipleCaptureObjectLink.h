// Multiple links: several source objects combined and written to several destination objects,
// with the sources' edit gestures repeated on the destinations. A destination may also be one of
// the sources; it is then never written from its own change nor captured by its own gesture.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Enable.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/DataModel/DisconnectAndPause.h"

#include <memory>
#include <vector>

namespace Orvik::DataModel {

// Whether a source and a destination are the same object, whatever interfaces they are seen through.
template <class S, class D> bool IsSameCaptureObject(const S* source, const D* destination) {
    if (source == nullptr || destination == nullptr)
        return false;
    return dynamic_cast<const void*>(source) == dynamic_cast<const void*>(destination);
}

// S is a read-only capture object interface, D a writable one. The link owns neither its sources
// nor its destinations; derived links combine the sources and write the destinations in Update.
template <class S, class D>
class TMultipleCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause {
public:
    TMultipleCaptureObjectLink() = default;
    ~TMultipleCaptureObjectLink() override {
        if (m_enabled)
            TMultipleCaptureObjectLink::SetEnabled(false);
        ReleaseSources();
    }
    TMultipleCaptureObjectLink(const TMultipleCaptureObjectLink&) = delete;
    TMultipleCaptureObjectLink& operator=(const TMultipleCaptureObjectLink&) = delete;

    // One "from" end, in the order of the model's id list; null is ignored. An enabled link that
    // is not modify-only updates from the new source.
    void AddSource(S* source) {
        if (source == nullptr)
            return;
        auto item = std::make_unique<SSourceItem>(this, source);
        source->GetBeginCaptureEvent().AddListener(&item->beginCaptureListener);
        source->GetEndCaptureEvent().AddListener(&item->endCaptureListener);
        source->GetValueChangedEvent().AddListener(&item->valueChangedListener);
        m_sources.push_back(std::move(item));
        OnSourceAdded();
        if (m_enabled && !m_modifyOnly && !m_paused && !m_updating)
            RunUpdate(source);
    }

    // One "to" end; null is ignored. An enabled link that is not modify-only re-synchronises.
    void AddObject(D* destination) {
        if (destination == nullptr)
            return;
        m_destinations.push_back(destination);
        if (m_enabled && !m_modifyOnly && !m_paused && !m_updating)
            RunUpdate(nullptr);
    }

    int GetSourcesCount() const { return static_cast<int>(m_sources.size()); }
    S* GetSource(int index) const { return m_sources[static_cast<std::size_t>(index)]->source; }
    int GetDestinationsCount() const { return static_cast<int>(m_destinations.size()); }
    D* GetDestination(int index) const { return m_destinations[static_cast<std::size_t>(index)]; }

    // Set by the creator before the link is enabled: activation, new ends and setters then write
    // nothing; source changes still update.
    void SetModifyOnly(bool modifyOnly) { m_modifyOnly = modifyOnly; }
    bool IsModifyOnly() const { return m_modifyOnly; }

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnabledChangedEvent() override { return m_enabledChangedEvent; }
    // Disabling ends the destinations' captures that a forwarded gesture began. Enabling repeats
    // a gesture under way on any source on every destination and, unless modify-only or paused,
    // re-synchronises.
    void SetEnabled(bool enabled) override {
        const bool wasEnabled = m_enabled;
        if (!enabled) {
            m_enabled = false;
            EndForwardedCaptures();
        } else if (!m_enabled) {
            m_enabled = true;
            for (const auto& item : m_sources)
                if (item->source->IsCapturing()) {
                    BeginCaptureOfOthers(nullptr);
                    break;
                }
            if (!m_modifyOnly && !m_paused && !m_updating)
                RunUpdate(nullptr);
        }
        m_enabled = enabled;
        if (wasEnabled != enabled)
            m_enabledChangedEvent.Notify();
    }

    // Resuming an enabled link disables and enables it again (two enabled-changed events).
    void SetPaused(bool paused) override {
        if (paused == m_paused)
            return;
        m_paused = paused;
        if (!paused && m_enabled) {
            SetEnabled(false);
            SetEnabled(true);
        }
    }
    bool IsPaused() const { return m_paused; }

    // Ends the captures a forwarded gesture began on the destinations, then drops every end.
    void Disconnect() override {
        EndForwardedCaptures();
        m_destinations.clear();
        ReleaseSources();
        OnSourcesRemoved();
    }

protected:
    // Writes the destinations from the sources; `changedSource` is null for a full
    // re-synchronisation. Runs with the updating flag set.
    virtual void Update(const S* changedSource) = 0;
    virtual void OnSourceAdded() {}
    virtual void OnSourcesRemoved() {}

    // Update with the updating flag held, so that a destination that is also a source does not
    // start a second update from inside this one.
    void RunUpdate(const S* changedSource) {
        const bool wasUpdating = m_updating;
        m_updating = true;
        Update(changedSource);
        m_updating = wasUpdating;
    }

private:
    struct SSourceItem {
        using Link = TMultipleCaptureObjectLink;
        using Command = Core::TArgCommandWrapper<Core::TArgCommand<Link, const S*>>;

        SSourceItem(Link* link, S* object)
            : source(object), beginCaptureListener(link, &Link::BeginCaptureOfOthers, object),
              endCaptureListener(link, &Link::EndCaptureOfOthers, object),
              valueChangedListener(link, &Link::OnSourceValueChanged, object) {}

        S* source;
        Command beginCaptureListener;
        Command endCaptureListener;
        Command valueChangedListener;
    };

    void OnSourceValueChanged(const S* source) {
        if (m_enabled && !m_paused && !m_updating)
            RunUpdate(source);
    }

    // Begins the capture of every idle destination other than `source` (null: every one).
    void BeginCaptureOfOthers(const S* source) {
        if (!m_enabled || m_paused)
            return;
        m_captureActive = true;
        if (m_beginGuard)
            return;
        m_beginGuard = true;
        for (D* destination : m_destinations)
            if (!IsSameCaptureObject(source, destination) && !destination->IsCapturing())
                destination->BeginCapture();
        m_beginGuard = false;
    }

    void EndCaptureOfOthers(const S* source) {
        if (!m_enabled || m_paused)
            return;
        m_captureActive = false;
        if (m_endGuard)
            return;
        m_endGuard = true;
        for (D* destination : m_destinations)
            if (!IsSameCaptureObject(source, destination) && destination->IsCapturing())
                destination->EndCapture();
        m_endGuard = false;
    }

    // While a forwarded gesture is under way, ends every capturing destination.
    void EndForwardedCaptures() {
        if (!m_captureActive)
            return;
        m_captureActive = false;
        for (D* destination : m_destinations)
            if (destination->IsCapturing())
                destination->EndCapture();
    }

    void ReleaseSources() {
        for (const auto& item : m_sources) {
            item->source->GetBeginCaptureEvent().RemoveListener(&item->beginCaptureListener);
            item->source->GetEndCaptureEvent().RemoveListener(&item->endCaptureListener);
            item->source->GetValueChangedEvent().RemoveListener(&item->valueChangedListener);
        }
        m_sources.clear();
    }

    std::vector<std::unique_ptr<SSourceItem>> m_sources;
    std::vector<D*> m_destinations;
    bool m_enabled = false;
    bool m_paused = false;
    bool m_modifyOnly = false;
    bool m_updating = false;
    bool m_beginGuard = false;
    bool m_endGuard = false;
    Core::CEventProvider m_enabledChangedEvent;
    bool m_captureActive = false;
};

} // namespace Orvik::DataModel
