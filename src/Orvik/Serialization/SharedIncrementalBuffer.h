// The reference-counted record through which snapshots of the incremental store share one stored
// value: the value lives as long as any snapshot holds a reference to its record.
#pragma once

#include "Orvik/Core/SharedDataRecord.h"
#include "Orvik/Serialization/IncrementalDataBuffer.h"

#include <memory>

namespace Orvik::Serialization {

// Frees the stored value when the last snapshot lets it go.
struct CReleaseIncrementalDataBuffer {
    void operator()(std::unique_ptr<CIncrementalDataBuffer>& data) const { data.reset(); }
};

// Created with a count of 1 around the value it owns; the release that brings the count to 0
// deletes the value and the record. The changed event is notified after every change of the
// count. The shared value is no longer changed by any holder.
using CSharedDataRecord =
    Core::TSharedDataRecord<std::unique_ptr<CIncrementalDataBuffer>, CReleaseIncrementalDataBuffer>;

// One reference to a record, as a snapshot holds it per entry.
using CSharedDataReference = CSharedDataRecord::CReference;

} // namespace Orvik::Serialization
