// Attribute readers of the model language that fill data-model descriptions: the name, comment and
// value range of an object, read from the element's (optionally prefixed) attributes. Beside
// AttributeValues.h, and like its readers free functions over (attributes, log, target).
#pragma once

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Core/MessageLog.h"
#include "Orvik/DataModel/ObjectInfo.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"

namespace Orvik::SkinEngine {

// PREFIX "name" and PREFIX "comment" (a null prefix: none); an absent attribute clears the text.
void ReadNameAndComment(const Containers::IConstNamedAttributes& attributes, DataModel::IObjectInfo& info,
                        const char* prefix);

// The prefixed type, max, min, default, unit, name and comment. A boolean spans 0 to 1 unless the
// attributes say otherwise; a number that is absent or no number keeps the current one. An
// enumeration with "enum_values" spans one value per text from its min, with a warning when a given
// max disagrees; its texts are the result, for the caller to publish; null for any other description.
const char* ReadParamInfo(const Containers::IConstNamedAttributes& attributes, Core::IMessageLog* log,
                          DataModel::Objects::IParamInfo& info, const char* prefix);

} // namespace Orvik::SkinEngine
