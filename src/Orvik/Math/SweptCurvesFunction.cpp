// The swept curves: ownership of the snapshot curves, evaluation and the stored form.
#include "Orvik/Math/SweptCurvesFunction.h"

#include "Orvik/Math/ConstantFunction.h"
#include "Orvik/Serialization/RuntimeDeSerializer.h"
#include "Orvik/Serialization/StdContainerSerializer.h"
#include "Orvik/Serialization/TypeSerializer.h"
#include "Orvik/Serialization/VectorSerializer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Orvik::Math {

// Keeps time-stamped clones of a changing curve and computes a value from a time offset and a
// position. The curves and the timeline are parallel rings: the timeline chooses the slots, and
// this class stores, evaluates and deletes the curves in them, so both need the same size. SetSize
// or a successful load has to come before Add, because a new object has no storage; until then
// GetValue answers from the default curve. Loading replaces the whole state and then keeps or
// rejects it after a consistency check.
CSweptCurvesFunction::CSweptCurvesFunction() : defaultValue(new CConstantFunction(0.0f)) {}

CSweptCurvesFunction::CSweptCurvesFunction(const CSweptCurvesFunction& other)
    : defaultValue(other.defaultValue->Clone()), curves(other.curves), timeline(other.timeline) {
    // The copied vector still points at the other object's curves. Each non-null pointer is
    // replaced by a clone, or both destructors would delete the same curve.
    for (int i = 0; i < curves.size; ++i)
        if (curves.data[i] != nullptr)
            curves.data[i] = curves.data[i]->Clone();
}

CSweptCurvesFunction::~CSweptCurvesFunction() {
    ReleaseCurves();
    delete defaultValue;
}

void CSweptCurvesFunction::ReleaseCurves() {
    for (int i = 0; i < curves.size; ++i) {
        delete curves.data[i];
        // The vector keeps its size here, so the slot is nulled to leave no pointer to a deleted
        // curve until the caller resizes or refills it.
        curves.data[i] = nullptr;
    }
}

void CSweptCurvesFunction::SetSize(unsigned n) {
    // The old curves go first, while the vector still holds the pointers to them.
    ReleaseCurves();
    const int capacity = CSweptTimeline::RoundCapacity(n);
    curves.SetSize(capacity, true);
    // Add deletes whatever its slot holds and SampleAt tests for null, so new slots must start as
    // null.
    std::fill_n(curves.data, curves.size, nullptr);
    timeline.Reset(capacity);
}

bool CSweptCurvesFunction::Add(float time, const IFunction& curve) {
    // Advance picks its slot from the size of the times, so unequal sizes are refused before it
    // can change the timeline.
    if (curves.size != timeline.times.size)
        return false;
    const int slot = timeline.Advance(time);
    if (slot < 0)
        return false;
    IFunction* copy = curve.Clone();
    // In a full ring this slot holds the oldest snapshot; while a ring from SetSize is still
    // filling it holds null, and the delete does nothing.
    delete curves.data[slot];
    curves.data[slot] = copy;
    return true;
}

void CSweptCurvesFunction::Clear() {
    ReleaseCurves();
    curves.SetSize(0, true);
    timeline.Release();
}

void CSweptCurvesFunction::SetDefaultValue(const IFunction& curve) {
    // Cloned before the delete because the argument can be the current default itself, as returned
    // by GetDefaultValue.
    IFunction* copy = curve.Clone();
    delete defaultValue;
    defaultValue = copy;
}

float CSweptCurvesFunction::SampleAt(int slot, float y) const {
    const IFunction* curve = curves.data[slot];
    return curve != nullptr ? curve->GetValue(y) : defaultValue->GetValue(y);
}

float CSweptCurvesFunction::GetValue(float x, float y) const {
    const CSweptTimeline::SLocation location = timeline.Locate(x);
    switch (location.kind) {
    case CSweptTimeline::SLocation::kNewest:
        return SampleAt(location.slot, y);
    case CSweptTimeline::SLocation::kBetween: {
        const float b = SampleAt(location.nextSlot, y);
        const float a = SampleAt(location.slot, y);
        // With a = 2, b = 6 and ratio 0.25 this gives 3.
        return (b - a) * location.ratio + a;
    }
    case CSweptTimeline::SLocation::kDefault:
        break;
    }
    return defaultValue->GetValue(y);
}

bool CSweptCurvesFunction::Serialize(Serialization::IWriteDataStream& stream) const {
    // Every slot is written as a type-serialized object; empty slots as null ones.
    std::vector<Serialization::CTypeSerializer> slots;
    slots.reserve(static_cast<std::size_t>(curves.size));
    for (int i = 0; i < curves.size; ++i)
        slots.emplace_back(curves.data[i]);
    bool ok = stream.WriteInt("version", 1);
    // The write stands before the && so that it runs even when an earlier one failed.
    ok = stream.WriteObject(
             "values",
             Serialization::TStdContainerSerializer<std::vector<Serialization::CTypeSerializer>>(slots, "value")) &&
         ok;
    ok = timeline.Write(stream) && ok;
    return stream.WriteObject("defaultValue", Serialization::CTypeSerializer(defaultValue)) && ok;
}

// Accepts the same rings as the swept values. The default curve is never left null: a missing,
// failed or null stored default becomes the constant 0.
bool CSweptCurvesFunction::DeSerialize(const Serialization::IReadDataStream& stream) {
    Clear();
    delete defaultValue;
    // Null while the reads run, so the member never points at the deleted curve.
    defaultValue = nullptr;

    int version = 0;
    stream.ReadInt("version", version);
    using CReaders = Core::TDynamicVector<Serialization::TRuntimeDeSerializer<IFunction>>;
    CReaders readers;
    Serialization::TDynamicVectorDeSerializer<CReaders> curvesReader(readers, "value");
    bool ok = stream.ReadObject("values", curvesReader);
    if (ok) {
        curves.SetSize(readers.size, true);
        // The exchange moves ownership: the pointer leaves the reader as it enters the ring, and
        // an object stored as null stays a null slot.
        for (int i = 0; i < readers.size; ++i)
            curves.data[i] = std::exchange(readers.data[i].object, nullptr);
    } else {
        // A failed read can leave curves that were already made in the readers; they never reach
        // the ring, so they are deleted here.
        for (int i = 0; i < readers.size; ++i)
            delete std::exchange(readers.data[i].object, nullptr);
    }
    ok = timeline.Read(stream) && ok;
    Serialization::TRuntimeDeSerializer<IFunction> defaultReader;
    ok = stream.ReadObject("defaultValue", defaultReader) && ok;
    defaultValue = defaultReader.object != nullptr ? defaultReader.object : new CConstantFunction(0.0f);

    // A failed key alone does not discard a usable ring: it stays and only the result is false.
    // After a failed read of the values, curves.size is 0, which cannot equal mask + 1, so that
    // case goes on to the rejection below.
    if (timeline.IsConsistent(curves.size))
        return ok;
    ReleaseCurves();
    curves.SetSize(0, true);
    timeline.Reject();
    delete defaultValue;
    defaultValue = new CConstantFunction(0.0f);
    return false;
}

} // namespace Orvik::Math
