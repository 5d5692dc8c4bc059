// The reference-counted record through which snapshots of the incremental store share one stored
// value: the value lives as long as any snapshot holds a reference to its record.
#pragma once

#include "Orvik/Core/EventProvider.h"

#include <memory>

namespace Orvik::Serialization {

class CIncrementalDataBuffer;
class CSharedDataRecord;

// Gives up the reference it holds when destroyed.
struct CSharedDataRecordRelease {
    void operator()(CSharedDataRecord* record) const;
};

// One reference to a record, as a snapshot holds it per entry.
using CSharedDataReference = std::unique_ptr<CSharedDataRecord, CSharedDataRecordRelease>;

// Created with a count of 1 around the value it owns; the release that brings the count to 0
// deletes the value and the record. The changed event is notified after every change of the
// count. Records are used on one thread at a time.
class CSharedDataRecord {
public:
    // A new record holding `data`, with the one reference returned.
    static CSharedDataReference Create(std::unique_ptr<CIncrementalDataBuffer> data);

    CSharedDataRecord(const CSharedDataRecord&) = delete;
    CSharedDataRecord& operator=(const CSharedDataRecord&) = delete;

    // Count + 1, then notify.
    void AddReference();
    // Count - 1, then notify; at 0 the value and the record are deleted.
    void Release();
    // A further reference (AddReference) for another holder.
    CSharedDataReference Share();

    int GetReferenceCount() const { return m_referenceCount; }
    // The shared value, which no holder changes any more.
    const CIncrementalDataBuffer* GetData() const { return m_data.get(); }
    Core::IEventProvider& GetChangedEvent() { return m_changedEvent; }

private:
    explicit CSharedDataRecord(std::unique_ptr<CIncrementalDataBuffer> data);
    ~CSharedDataRecord();

    Core::CEventProvider m_changedEvent;
    std::unique_ptr<CIncrementalDataBuffer> m_data;
    int m_referenceCount = 1;
};

} // namespace Orvik::Serialization
