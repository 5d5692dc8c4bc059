// A string bound to a param description whose text names the entries of that param's
// enumeration: writing 'Low;Mid;High' makes every viewer of the param show those names.
#pragma once

#include "Orvik/DataModel/Objects/CaptureString.h"
#include "Orvik/DataModel/Objects/EnumToText.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"

namespace Orvik::DataModel::Objects {

class CParamTextEnumValueBuilderString : public CCaptureString {
public:
    // Bound to `description` (not owned; null binds nothing).
    explicit CParamTextEnumValueBuilderString(IParamInfo* description);

    // The names as last built from the text.
    const CEnumToText& GetEnumFormatter() const { return m_enumFormatter; }

    // Stores the text, rebuilds the names from its ';'-separated parts with the first name at the
    // description's minimum rounded to an integer, and installs an owned copy of that formatter
    // in the description, which therefore never depends on this object's lifetime.
    void StoreValue(const char* text) override;

private:
    IParamInfo* m_description;
    CEnumToText m_enumFormatter;
};

} // namespace Orvik::DataModel::Objects
