// PARAM, CURVE, STRING: the object elements of the model reader that hold their own value, and the
// readers of descriptions that every element with a value range shares.
#include "Orvik/SkinEngine/SkinModelFactory.h"

#include "Orvik/DataModel/Objects/ParamTextEnumValueBuilderString.h"
#include "Orvik/Math/ConstantFunction.h"
#include "Orvik/SkinEngine/AttributeValues.h"

#include <algorithm>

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

bool CSkinModelFactory::PreParseObject(const Attributes& attributes) {
    if (IsAttributeEqual(attributes, "persistent", "true") || IsAttributeEqual(attributes, "exposed", "true"))
        Expose(attributes, "id");
    return true;
}

const char* CSkinModelFactory::GetElementId(const Attributes& attributes, const char* emptyIdText) {
    const char* id = attributes.GetAttribute("id");
    if (id != nullptr && id[0] != '\0')
        return id;
    if (emptyIdText != nullptr)
        LogMessage(Core::IMessageLog::kError, emptyIdText);
    return nullptr;
}

bool CSkinModelFactory::ApplyNameAndComment(DataModel::IObjectInfo& info, const Attributes& attributes,
                                            const char* prefix) {
    info.SetName(attributes.GetAttribute(JoinTwo(prefix, "name").GetText()));
    info.SetComment(attributes.GetAttribute(JoinTwo(prefix, "comment").GetText()));
    return true;
}

bool CSkinModelFactory::ReadParamInfoAttributes(DataModel::Objects::IParamInfo& info, const Attributes& attributes,
                                                const char* prefix) {
    using DataModel::Objects::IConstParamInfo;
    using DataModel::Objects::IParamInfo;
    const Core::CCharString typeName = JoinTwo(prefix, "type");
    const Core::CCharString maxName = JoinTwo(prefix, "max");

    info.SetType(ParseParamTypeAttribute(attributes, typeName.GetText()));
    if (info.GetType() == DataModel::Objects::kParamTypeBoolean) {
        info.SetMin(0.0f);
        info.SetMax(1.0f);
    }
    const bool maxGiven = attributes.GetAttribute(maxName.GetText()) != nullptr;
    ReadInfoNumber(info, attributes, maxName, &IConstParamInfo::GetMax, &IParamInfo::SetMax);
    ReadInfoNumber(info, attributes, JoinTwo(prefix, "min"), &IConstParamInfo::GetMin, &IParamInfo::SetMin);
    ReadInfoNumber(info, attributes, JoinTwo(prefix, "default"), &IConstParamInfo::GetDefault, &IParamInfo::SetDefault);
    info.SetUnit(attributes.GetAttribute(JoinTwo(prefix, "unit").GetText()));
    ApplyNameAndComment(info, attributes, prefix);

    const char* enumValues = attributes.GetAttribute(JoinTwo(prefix, "enum_values").GetText());
    if (enumValues == nullptr || !IsAttributeEqual(attributes, typeName.GetText(), "enumeration"))
        return true;
    // One value more than separators: "off;low;high" spans min to min + 2.
    const auto count = static_cast<float>(std::count(enumValues, enumValues + std::strlen(enumValues), ';'));
    if (maxGiven && info.GetMax() - info.GetMin() != count)
        LogMessage(Core::IMessageLog::kWarning,
                   "the number of values in the enumeration list is different from specified min/max range");
    info.SetMax(info.GetMin() + count);

    auto* texts = new DataModel::Objects::CParamTextEnumValueBuilderString(&info);
    texts->SetValue(enumValues);
    texts->GetWritableInfo().SetName("Enum Values");
    const char* id = attributes.GetAttribute("id");
    if (id == nullptr || id[0] == '\0') {
        delete texts;
        return true;
    }
    Core::CCharString name = JoinTwo(id, prefix);
    name.Append(".enum_values", false);
    constexpr unsigned kEnumValuesFlags = kExposeObject | kExposeInfo | kExposeDefault;
    return m_model->AddString(name.GetText(), texts, kEnumValuesFlags, ISkinModel::kOwned);
}

bool CSkinModelFactory::OnParam(const Attributes& attributes) {
    const char* id = GetElementId(attributes, "Cannot create parameter, id field is empty.");
    if (id == nullptr)
        return false;
    const unsigned flags = m_exposure->GetParamExposure(id);
    if (flags == 0)
        return true;
    auto* param = new DataModel::Objects::CCaptureParam();
    const bool infoRead = ReadParamInfoAttributes(param->GetWritableInfo(), attributes, nullptr);
    param->SetValue(param->GetInfo().GetDefault()); // clamped into the range
    if (!m_model->AddParam(id, param, flags, ISkinModel::kOwned))
        return false;
    ApplyPersistenceAttributes(id, attributes);
    // "on_value_changed_script" would need a script host, which this system has not.
    return infoRead;
}

bool CSkinModelFactory::OnCurve(const Attributes& attributes) {
    const char* id = GetElementId(attributes, "Cannot create curve, id field is empty.");
    if (id == nullptr)
        return false;
    const unsigned flags = m_exposure->GetCurveExposure(id);
    if (flags == 0)
        return true;
    auto* curve = new DataModel::Objects::CCaptureCurve();
    DataModel::Objects::CCurveInfo& info = curve->GetWritableInfo();
    const bool xRead = ReadParamInfoAttributes(info.GetXInfo(), attributes, "x_");
    const bool yRead = ReadParamInfoAttributes(info.GetYInfo(), attributes, "y_");
    curve->SetValue(Math::CConstantFunction(info.GetYInfo().GetDefault()));
    const bool added = m_model->AddCurve(id, curve, flags, ISkinModel::kOwned);
    ApplyPersistenceAttributes(id, attributes);
    return xRead && yRead && added;
}

bool CSkinModelFactory::OnString(const Attributes& attributes) {
    const char* id = GetElementId(attributes, "Cannot create string, id field is empty.");
    if (id == nullptr)
        return false;
    const unsigned flags = m_exposure->GetObjectExposure(id);
    if (flags == 0)
        return true;
    auto* text = new DataModel::Objects::CCaptureString();
    DataModel::Objects::CStringInfo& info = text->GetWritableInfo();
    info.SetDefault(attributes.GetAttribute("default"));
    ApplyNameAndComment(info, attributes, nullptr);
    text->SetValue(info.GetDefault());
    m_model->AddString(id, text, flags, ISkinModel::kOwned); // a failed add does not fail the element
    ApplyPersistenceAttributes(id, attributes);
    return true;
}

} // namespace Orvik::SkinEngine
