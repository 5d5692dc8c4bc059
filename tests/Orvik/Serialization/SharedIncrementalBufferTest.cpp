// Tests of the reference-counted record of a shared stored value: its count, the event after every
// change of it, and the release that frees the value.
#include "Orvik/Serialization/SharedIncrementalBuffer.h"

#include "Orvik/Serialization/IncrementalDataBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Orvik::Serialization;

namespace {

// Records the count that each notification of a record's changed event sees.
class CCountRecorder : public Orvik::Core::ICommand {
public:
    explicit CCountRecorder(CSharedDataRecord& record) : m_record(record) {
        record.GetChangedEvent().AddListener(this);
    }
    void Execute() override { counts.push_back(m_record.GetReferenceCount()); }

    std::vector<int> counts;

private:
    CSharedDataRecord& m_record;
};

} // namespace

TEST(SharedDataRecord, NotifiesEveryCountChangeAndFreesTheValueAtZero) {
    auto buffer = std::make_unique<CIncrementalDataBuffer>();
    buffer->WriteInt(5);
    CSharedDataReference first = CSharedDataRecord::Create(std::move(buffer));
    CSharedDataRecord& record = *first;
    EXPECT_EQ(record.GetReferenceCount(), 1);
    CCountRecorder recorder(record);

    CSharedDataReference second = record.Share();
    EXPECT_EQ(second.get(), &record);
    record.AddReference();
    record.Release();
    int value = 0;
    EXPECT_TRUE(second->GetData()->ReadInt(value));
    EXPECT_EQ(value, 5);
    first.reset();
    EXPECT_EQ(recorder.counts, (std::vector<int>{2, 3, 2, 1}));
    // The last release notifies with the count at 0, then frees the record and its value (the
    // recorder is not touched again; the sanitizer reports a leak if nothing is freed).
    const std::vector<int> seen = recorder.counts;
    second.reset();
    EXPECT_EQ(recorder.counts.size(), seen.size() + 1);
    EXPECT_EQ(recorder.counts.back(), 0);
}
