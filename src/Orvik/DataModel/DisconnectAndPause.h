// Links and connections between model objects: what the model needs to pause them while it
// restores a saved state and to drop them before it destroys the objects they join.
#pragma once

#include "Orvik/Core/Disconnect.h"

namespace Orvik::DataModel {

class IDisconnectAndPause : public virtual Core::IDisconnect {
public:
    // A paused link transfers nothing; resumed, it brings its destinations in step again.
    virtual void SetPaused(bool paused) = 0;
};

} // namespace Orvik::DataModel
