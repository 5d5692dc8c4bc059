// The template formatter that knows a whole param description: besides "{value}" it expands the
// description's unit, bounds, default, name, comment and the text of the description's own
// formatter. Text viewers and param-to-string links use it.
#pragma once

#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"

namespace Orvik::DataModel::Objects {

class CParamDataToText : public CParamValueToText {
public:
    // "%.1f", "{text_value} {unit}", no suffix, no rounding, and a blank description.
    CParamDataToText();
    // The settings only; the copy's description is blank.
    CParamDataToText(const CParamDataToText& other);
    CParamDataToText& operator=(const CParamDataToText&) = delete;

    // The owner keeps it equal to the described param's description (CopyFrom), then raises the
    // changed event.
    CParamInfo& GetDescription() { return m_description; }
    const CParamInfo& GetDescription() const { return m_description; }

    IParamValueToText* Clone() const override;

protected:
    bool AppendToken(std::string_view token, float value, Core::CCharString& out) const override;

private:
    CParamInfo m_description;
};

} // namespace Orvik::DataModel::Objects
