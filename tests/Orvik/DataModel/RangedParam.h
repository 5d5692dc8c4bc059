// Test helper: a live param with a range and a value, ready to link, and a record of the capture
// events of an object.
#pragma once

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"

namespace OrvikTest {

class CRangedParam : public Orvik::DataModel::Objects::CCaptureParam {
public:
    CRangedParam(float min, float max, float value) {
        GetWritableInfo().SetMin(min);
        GetWritableInfo().SetMax(max);
        SetValue(value);
    }
};

// Counts the begin and end events of a capture object's gestures.
struct SCaptureCounts {
    explicit SCaptureCounts(Orvik::Core::IConstCapture& object)
        : begins(object.GetBeginCaptureEvent()), ends(object.GetEndCaptureEvent()) {}
    CEventCounter begins;
    CEventCounter ends;
};

} // namespace OrvikTest
