// Reading a model file (the shared model of the process, for one) into a model with a parser and
// a model reader that exist only for that read.
#pragma once

#include "Orvik/Core/MessageLog.h"
#include "Orvik/SkinEngine/SkinModel.h"

namespace Orvik::SkinEngine {

// Both passes with the root MODEL; every message goes to `log`, and a failed pass logs
// "Fatal error: model parsing failed" once. The reader's result: false when the file could not be
// read or an element failed. Callers that must tell a clean read count the log's errors.
bool ReadModelFile(const char* path, ISkinModel& model, Core::IMessageLog* log);

} // namespace Orvik::SkinEngine
