// PARAM, CURVE, STRING: the object elements of the model reader that hold their own value, and the
// publishing of a description's enumeration texts, which every element with a value range shares.
#include "Orvik/SkinEngine/SkinModelFactory.h"

#include "Orvik/DataModel/Objects/ParamTextEnumValueBuilderString.h"
#include "Orvik/Math/ConstantFunction.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/ModelAttributeValues.h"

namespace Orvik::SkinEngine {

// An object that nothing refers to would be skipped for lack of exposure. Being persistent or
// exposed is reason enough to create it, so its own id is exposed.
bool CSkinModelFactory::PreParseObject(const Attributes& attributes) {
    if (IsAttributeEqual(attributes, "persistent", "true") || IsAttributeEqual(attributes, "exposed", "true"))
        Expose(attributes, "id");
    return true;
}

// Returns true when the description has no enumeration texts. Otherwise the texts become a string
// object of the model that works on `info` through a pointer, so `info` must outlive that string.
bool CSkinModelFactory::ReadParamInfoAttributes(DataModel::Objects::IParamInfo& info, const Attributes& attributes,
                                                const char* prefix) {
    const char* enumValues = ReadParamInfo(attributes, m_log, info, prefix);
    if (enumValues == nullptr)
        return true;
    auto* texts = new DataModel::Objects::CParamTextEnumValueBuilderString(&info);
    // Done before the id check, so the texts are set through the builder for an element without an
    // id as well, although its string is then dropped.
    texts->SetValue(enumValues);
    texts->GetWritableInfo().SetName("Enum Values");
    const char* id = attributes.GetAttribute("id");
    if (id == nullptr || id[0] == '\0') {
        // Without an id there is no name to publish under. The model has not taken the string yet,
        // so it must be deleted here.
        delete texts;
        return true;
    }
    // The prefix keeps the two axes of a curve apart: id "eq" gives "eqx_.enum_values" and
    // "eqy_.enum_values".
    Core::CCharString name = JoinTwo(id, prefix);
    name.Append(".enum_values", false);
    constexpr unsigned kEnumValuesFlags = kExposeObject | kExposeInfo | kExposeDefault;
    return m_model->AddString(name.GetText(), texts, kEnumValuesFlags, ISkinModel::kOwned);
}

bool CSkinModelFactory::OnParam(const Attributes& attributes) {
    const char* id = ReadElementId(attributes, m_log, "Cannot create parameter, id field is empty.");
    if (id == nullptr)
        return false;
    const unsigned flags = m_exposure->GetParamExposure(id);
    // No exposure means that the param is not wanted in this model, which is not an error.
    if (flags == 0)
        return true;
    auto* param = new DataModel::Objects::CCaptureParam();
    // A false result does not stop the param from being created and added; it is only returned at
    // the end.
    const bool infoRead = ReadParamInfoAttributes(param->GetWritableInfo(), attributes, nullptr);
    param->SetValue(param->GetInfo().GetDefault()); // clamped into the range
    // A refused param returns before its persistence is noted, so its id does not reach the lists.
    // OnCurve and OnString note theirs even after a failed add.
    if (!m_model->AddParam(id, param, flags, ISkinModel::kOwned))
        return false;
    ApplyPersistenceAttributes(id, attributes);
    // "on_value_changed_script" would need a script host, which this system has not.
    return infoRead;
}

bool CSkinModelFactory::OnCurve(const Attributes& attributes) {
    const char* id = ReadElementId(attributes, m_log, "Cannot create curve, id field is empty.");
    if (id == nullptr)
        return false;
    const unsigned flags = m_exposure->GetCurveExposure(id);
    if (flags == 0)
        return true;
    auto* curve = new DataModel::Objects::CCaptureCurve();
    DataModel::Objects::CCurveInfo& info = curve->GetWritableInfo();
    // Both axes are read before the results are combined, so a problem with x does not leave y
    // unread.
    const bool xRead = ReadParamInfoAttributes(info.GetXInfo(), attributes, "x_");
    const bool yRead = ReadParamInfoAttributes(info.GetYInfo(), attributes, "y_");
    // The curve starts flat at the default of y: with a default of 0.5 it is 0.5 for every x. The
    // y info must therefore be read first.
    curve->SetValue(Math::CConstantFunction(info.GetYInfo().GetDefault()));
    const bool added = m_model->AddCurve(id, curve, flags, ISkinModel::kOwned);
    ApplyPersistenceAttributes(id, attributes);
    return xRead && yRead && added;
}

bool CSkinModelFactory::OnString(const Attributes& attributes) {
    const char* id = ReadElementId(attributes, m_log, "Cannot create string, id field is empty.");
    if (id == nullptr)
        return false;
    const unsigned flags = m_exposure->GetObjectExposure(id);
    if (flags == 0)
        return true;
    auto* text = new DataModel::Objects::CCaptureString();
    DataModel::Objects::CStringInfo& info = text->GetWritableInfo();
    info.SetDefault(attributes.GetAttribute("default"));
    ReadNameAndComment(attributes, info, nullptr);
    // The start value is taken from the info, not from the attribute, so an absent "default" is
    // resolved by the info in one place.
    text->SetValue(info.GetDefault());
    m_model->AddString(id, text, flags, ISkinModel::kOwned); // a failed add does not fail the element
    ApplyPersistenceAttributes(id, attributes);
    return true;
}

} // namespace Orvik::SkinEngine
