// The reference-counted record through which several holders share one piece of data: created
// with a count of 1, +1 and a notification for every further holder, -1 and a notification for
// every release, and at 0 the data released and the record freed.
#pragma once

#include "Orvik/Core/EventProvider.h"

#include <memory>
#include <utility>

namespace Orvik::Core {

// TData is held by value; TReleaseData is a callable `void(TData&)` that frees it when the last
// reference goes. Records are used on one thread at a time; the count is not atomic.
template <class TData, class TReleaseData> class TSharedDataRecord {
public:
    // Gives up the reference it holds when destroyed.
    struct CReleaseReference {
        void operator()(TSharedDataRecord* record) const { record->Release(); }
    };
    // One reference to a record.
    using CReference = std::unique_ptr<TSharedDataRecord, CReleaseReference>;

    // A new record holding `data`, with the one reference returned.
    static CReference Create(TData data) { return CReference(CreateRecord(std::move(data))); }
    // The same, for holders that keep the reference as a plain pointer and call Release.
    static TSharedDataRecord* CreateRecord(TData data) { return new TSharedDataRecord(std::move(data)); }

    TSharedDataRecord(const TSharedDataRecord&) = delete;
    TSharedDataRecord& operator=(const TSharedDataRecord&) = delete;

    // Count + 1, then notify.
    void AddReference() {
        ++m_referenceCount;
        m_changedEvent.Notify();
    }
    // Count - 1, then notify; at 0 the data is released and the record deleted.
    void Release() {
        --m_referenceCount;
        m_changedEvent.Notify();
        if (m_referenceCount == 0)
            delete this;
    }
    // A further reference (AddReference) for another holder.
    CReference Share() {
        AddReference();
        return CReference(this);
    }

    int GetReferenceCount() const { return m_referenceCount; }
    const TData& GetData() const { return m_data; }
    // Holders that hand the data over (a detached handle) change it here.
    TData& GetData() { return m_data; }
    IEventProvider& GetChangedEvent() { return m_changedEvent; }

private:
    explicit TSharedDataRecord(TData data) : m_data(std::move(data)) {}
    ~TSharedDataRecord() { TReleaseData()(m_data); }

    CEventProvider m_changedEvent;
    TData m_data;
    int m_referenceCount = 1;
};

} // namespace Orvik::Core
