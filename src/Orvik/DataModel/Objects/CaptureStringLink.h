// The string link: one string written with another's text (the destination keeps its own copy).
#pragma once

#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/CaptureObjectLink.h"
#include "Orvik/DataModel/Objects/StringInfo.h"

namespace Orvik::DataModel::Objects {

class CCaptureStringLink : public TCaptureObjectLink<TIConstCaptureObject<const char*, IConstStringInfo>,
                                                     TICaptureObject<const char*, IConstStringInfo>> {
public:
    // No source, no destination, disabled.
    CCaptureStringLink() = default;
};

} // namespace Orvik::DataModel::Objects
