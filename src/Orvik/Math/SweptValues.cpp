// The swept values: ring upkeep, evaluation and the stored form.
#include "Orvik/Math/SweptValues.h"

#include "Orvik/Serialization/VectorSerializer.h"

#include <algorithm>

namespace Orvik::Math {

void CSweptValues::SetSize(unsigned n) {
    const int capacity = CSweptTimeline::RoundCapacity(n);
    values.SetSize(capacity, true);
    std::fill_n(values.data, values.size, 0.0f);
    timeline.Reset(capacity);
}

bool CSweptValues::Add(float time, float value) {
    if (values.size != timeline.times.size)
        return false;
    const int slot = timeline.Advance(time);
    if (slot < 0)
        return false;
    values.data[slot] = value;
    return true;
}

void CSweptValues::Clear() {
    values.SetSize(0, true);
    timeline.Release();
}

float CSweptValues::GetValue(float x) const {
    const CSweptTimeline::SLocation location = timeline.Locate(x);
    switch (location.kind) {
    case CSweptTimeline::SLocation::kNewest:
        return values.data[location.slot];
    case CSweptTimeline::SLocation::kBetween: {
        const float a = values.data[location.slot];
        const float b = values.data[location.nextSlot];
        return location.ratio * (b - a) + a;
    }
    case CSweptTimeline::SLocation::kDefault:
        break;
    }
    return defaultValue;
}

bool CSweptValues::Serialize(Serialization::IWriteDataStream& stream) const {
    bool ok = stream.WriteInt("version", 1);
    ok = stream.WriteObject("values", Serialization::TVectorSerializer<CValues>(values, "value")) && ok;
    ok = timeline.Write(stream) && ok;
    return stream.WriteFloat("defaultValue", defaultValue) && ok;
}

// Rings of any power-of-two capacity are accepted, 1 included (what SetSize(0) gives), as long as
// the count and the newest index lie inside the ring; anything else is rejected and empties the
// object, so that no stored value can make an access leave the ring.
bool CSweptValues::DeSerialize(const Serialization::IReadDataStream& stream) {
    values.SetSize(0, true);
    timeline.times.SetSize(0, true);
    int version = 0;
    bool ok = stream.ReadInt("version", version);
    Serialization::TDynamicVectorDeSerializer<CValues> valuesReader(values, "value");
    ok = stream.ReadObject("values", valuesReader) && ok;
    ok = timeline.Read(stream) && ok;
    ok = stream.ReadFloat("defaultValue", defaultValue) && ok;
    if (timeline.IsConsistent(values.size))
        return ok;
    values.SetSize(0, true);
    timeline.Reject();
    defaultValue = 0.0f;
    return false;
}

} // namespace Orvik::Math
