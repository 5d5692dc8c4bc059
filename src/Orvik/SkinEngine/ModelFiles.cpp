// Model files read on a parser and a reader of their own.
#include "Orvik/SkinEngine/ModelFiles.h"

#include "Orvik/SkinEngine/SkinModelFactory.h"
#include "Orvik/SkinEngine/SkinParser.h"

namespace Orvik::SkinEngine {

bool ReadModelFile(const char* path, ISkinModel& model, Core::IMessageLog* log) {
    CSkinParser parser(log);
    CSkinModelFactory reader(log, &parser, &model, nullptr);
    return reader.Parse(path); // the reader goes before the parser whose handlers it holds
}

} // namespace Orvik::SkinEngine
