// What an editor's latest skin choice read and showed, for a host that shows a skin author the
// messages of the skin reader and the skin model and which skin came on screen.
#pragma once

#include "Orvik/CoreUtilities/MemMessageLog.h"

namespace Orvik::Audio::Plugin {

class IConstSkinLoadReport {
public:
    // Every message the skin reader and the skin model logged in the loads since the last skin
    // that loaded, up to the latest (the fallbacks after a failed skin included), in logging
    // order: type Core::IMessageLog::kError, kWarning or kInformation and the text as logged.
    virtual const CoreUtilities::CMemMessageLog& GetSkinMessages() const = 0;
    // The skin file the first of those loads read: the skin chosen.
    virtual const char* GetChosenSkinFile() const = 0;
    // The skin file on screen; empty while no skin is loaded.
    virtual const char* GetShownSkinFile() const = 0;

protected:
    virtual ~IConstSkinLoadReport() = default;
};

} // namespace Orvik::Audio::Plugin
