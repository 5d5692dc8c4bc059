// Attribute readers of the model language that fill data-model descriptions.
#include "Orvik/SkinEngine/ModelAttributeValues.h"

#include "Orvik/SkinEngine/AttributeValues.h"

#include <algorithm>
#include <cstring>

namespace Orvik::SkinEngine {

namespace {

// Reads the prefixed attribute's number into the description through `setter`; an attribute that
// holds no number sets the current value again.
void ReadInfoNumber(DataModel::Objects::IParamInfo& info, const Containers::IConstNamedAttributes& attributes,
                    const Core::CCharString& name, float (DataModel::Objects::IConstParamInfo::*getter)() const,
                    void (DataModel::Objects::IParamInfo::*setter)(float)) {
    (info.*setter)(ParseFloat((info.*getter)(), attributes.GetAttribute(name.GetText())));
}

} // namespace

void ReadNameAndComment(const Containers::IConstNamedAttributes& attributes, DataModel::IObjectInfo& info,
                        const char* prefix) {
    // The joined name is a temporary that lives until the end of the whole statement, so its text
    // stays valid during the lookup.
    info.SetName(attributes.GetAttribute(JoinTwo(prefix, "name").GetText()));
    info.SetComment(attributes.GetAttribute(JoinTwo(prefix, "comment").GetText()));
}

// Works in an order that matters: the type first, since it may preset the range, then the numbers
// over what the description holds, and last the enumeration, which needs the final min to derive
// its max.
const char* ReadParamInfo(const Containers::IConstNamedAttributes& attributes, Core::IMessageLog* log,
                          DataModel::Objects::IParamInfo& info, const char* prefix) {
    using DataModel::Objects::IConstParamInfo;
    using DataModel::Objects::IParamInfo;
    const Core::CCharString typeName = JoinTwo(prefix, "type");
    const Core::CCharString maxName = JoinTwo(prefix, "max");

    info.SetType(ParseParamTypeAttribute(attributes, typeName.GetText()));
    if (info.GetType() == DataModel::Objects::kParamTypeBoolean) {
        // Set before the numbers are read, because a missing or unreadable max or min falls back
        // to the value the description holds at that moment.
        info.SetMin(0.0f);
        info.SetMax(1.0f);
    }
    // Remembered now because GetMax cannot tell later whether its value was given or kept. A max
    // that is present but holds no number counts as given too.
    const bool maxGiven = attributes.GetAttribute(maxName.GetText()) != nullptr;
    ReadInfoNumber(info, attributes, maxName, &IConstParamInfo::GetMax, &IParamInfo::SetMax);
    ReadInfoNumber(info, attributes, JoinTwo(prefix, "min"), &IConstParamInfo::GetMin, &IParamInfo::SetMin);
    ReadInfoNumber(info, attributes, JoinTwo(prefix, "default"), &IConstParamInfo::GetDefault, &IParamInfo::SetDefault);
    info.SetUnit(attributes.GetAttribute(JoinTwo(prefix, "unit").GetText()));
    ReadNameAndComment(attributes, info, prefix);

    const char* enumValues = attributes.GetAttribute(JoinTwo(prefix, "enum_values").GetText());
    // The type text is compared again since "integer" and "enumeration" both read as type code 1.
    if (enumValues == nullptr || !IsAttributeEqual(attributes, typeName.GetText(), "enumeration"))
        return nullptr;
    // One value more than separators: "off;low;high" spans min to min + 2.
    const auto count = static_cast<float>(std::count(enumValues, enumValues + std::strlen(enumValues), ';'));
    // With "off;low;high" and min 1, a given max of 3 agrees (3 - 1 is 2 separators), while 5 logs
    // the warning.
    if (maxGiven && info.GetMax() - info.GetMin() != count && log != nullptr)
        log->LogMessage(Core::IMessageLog::kWarning,
                        "the number of values in the enumeration list is different from specified min/max range", 0);
    // Replaces a given max as well, so 5 in that case becomes 3; a list without a separator, even
    // an empty one, makes max equal to min.
    info.SetMax(info.GetMin() + count);
    return enumValues;
}

} // namespace Orvik::SkinEngine
