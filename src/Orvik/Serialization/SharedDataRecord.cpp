// The reference-counted record of a shared stored value.
#include "Orvik/Serialization/SharedDataRecord.h"

#include "Orvik/Serialization/IncrementalDataBuffer.h"

namespace Orvik::Serialization {

// Ties a record's life to its handles: Create and Share each give out one counted reference, and
// destroying a handle returns it through Release.
void CSharedDataRecordRelease::operator()(CSharedDataRecord* record) const { record->Release(); }

CSharedDataRecord::CSharedDataRecord(std::unique_ptr<CIncrementalDataBuffer> data) : m_data(std::move(data)) {}

CSharedDataRecord::~CSharedDataRecord() = default;

CSharedDataReference CSharedDataRecord::Create(std::unique_ptr<CIncrementalDataBuffer> data) {
    return CSharedDataReference(new CSharedDataRecord(std::move(data)));
}

void CSharedDataRecord::AddReference() {
    ++m_referenceCount;
    m_changedEvent.Notify();
}

void CSharedDataRecord::Release() {
    --m_referenceCount;
    // Listeners are notified before the test for 0, so the record and its value still exist during
    // the last notification. No member may be used after the delete.
    m_changedEvent.Notify();
    if (m_referenceCount == 0)
        delete this;
}

CSharedDataReference CSharedDataRecord::Share() {
    AddReference();
    return CSharedDataReference(this);
}

} // namespace Orvik::Serialization
